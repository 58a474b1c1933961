#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {

class TableView;
class TableViewIndexBar;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };

// Where the rows come from. Optional answers default to "not implemented".
class TableViewDataSource {
public:
    virtual ~TableViewDataSource();
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView&, int section) = 0;
    // Usually from dequeueReusableCell().
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath& indexPath) = 0;
    virtual std::optional<std::string> titleForHeaderInSection(TableView&, int) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooterInSection(TableView&, int) { return std::nullopt; }
    // The titles of the index bar along the right edge; none: no bar.
    virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView&) { return {}; }
    // The section an index title stands for (default: the section with the title's position);
    // a negative answer means the data source scrolled by itself and the table does not.
    virtual std::optional<int> sectionForSectionIndexTitle(TableView&, const std::string&, int) { return std::nullopt; }
};

// What the table asks of and tells its delegate, besides the scrolling.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
    virtual std::optional<double> heightForHeaderInSection(TableView&, int) { return std::nullopt; }
    virtual std::optional<double> heightForFooterInSection(TableView&, int) { return std::nullopt; }
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual bool shouldHighlightRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    // Another row to select instead, or none to select nothing; not implemented: the row itself.
    virtual std::optional<std::optional<IndexPath>> willSelectRowAtIndexPath(TableView&, const IndexPath&) {
        return std::nullopt;
    }
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
};

// Rows in sections, made by the data source as they come on screen and
// reused as they leave it: only the cells that show (and the few waiting for
// reuse) exist. Plain tables keep the header of the top section pinned to the
// top; grouped ones set sections apart. Batches of inserts, deletes and
// reloads animate; a batch whose counts do not add up is logged and the table
// reloads instead.
class TableView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& reuseIdentifier)>;
    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kAnimationDuration = 0.3;

    static std::shared_ptr<TableView> create(const gfx::Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    // Class-wide defaults for tables made from now on.
    struct Appearance {
        std::optional<gfx::Color> separatorColor;
        std::optional<gfx::EdgeInsets> cellLayoutMargins;
    };
    static Appearance& appearance();
    TableView(const gfx::Rect& frame, TableViewStyle style);
    ~TableView() override;

    TableViewStyle style() const { return style_; }
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDelegate> delegate() const { return tableDelegate_.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    // ---- Geometry
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);

    // ---- Look
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    gfx::Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const gfx::Color& color);
    // Applied to the cells the table hands out; none: each cell keeps its own.
    std::optional<gfx::EdgeInsets> separatorInset() const { return separatorInset_; }
    void setSeparatorInset(std::optional<gfx::EdgeInsets> insets);
    std::optional<gfx::EdgeInsets> cellLayoutMargins() const { return cellLayoutMargins_; }
    void setCellLayoutMargins(std::optional<gfx::EdgeInsets> margins);
    gfx::Color sectionIndexColor() const { return sectionIndexColor_; }
    void setSectionIndexColor(const gfx::Color& color);

    // ---- Cells
    void registerClass(CellFactory factory, const std::string& reuseIdentifier);
    template <class Cell>
    void registerCellClass(const std::string& reuseIdentifier, TableViewCellStyle style = TableViewCellStyle::Default) {
        registerClass([style](const std::string& id) { return std::make_shared<Cell>(style, id); }, reuseIdentifier);
    }
    // A cell waiting for reuse, or none.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier);
    // A cell waiting for reuse, or a new one of the registered class (none if nothing is registered).
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath& indexPath);
    // How many cells the table holds (showing and waiting for reuse).
    std::size_t cellCount() const;

    // ---- Data
    void reloadData();
    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfRowsInSection(int section) const;
    void beginUpdates();
    void endUpdates();
    void insertSections(const std::vector<int>& sections, TableViewRowAnimation animation);
    void deleteSections(const std::vector<int>& sections, TableViewRowAnimation animation);
    void reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation);
    void insertRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void reloadRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);

    // ---- Where things are (content coordinates)
    gfx::Rect rectForSection(int section) const;
    gfx::Rect rectForHeaderInSection(int section) const;
    gfx::Rect rectForFooterInSection(int section) const;
    gfx::Rect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForRowAtPoint(gfx::Point point) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::vector<IndexPath> indexPathsForRowsInRect(const gfx::Rect& rect) const;
    // The cell showing a row; none when the row is off screen.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::shared_ptr<View> headerViewForSection(int section) const;
    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // ---- Selection
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows);
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const;
    void selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    // ---- The section index bar
    const std::shared_ptr<TableViewIndexBar>& sectionIndexBar() const { return indexBar_; }
    // The section a title of the index bar leads to (asking the data source).
    std::optional<int> sectionForIndexTitleAt(int titleIndex);
    // Scrolls to the section of an index title, as touching the bar does.
    void scrollToIndexTitleAt(int titleIndex);

    void layoutSubviews() override;
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

    // ---- From the cells
    void cellTouchBegan(TableViewCell& cell);
    void cellTouchEnded(TableViewCell& cell, bool inside);

private:
    struct Section {
        int rows = 0;
        double header = 0;
        double footer = 0;
        std::optional<std::string> headerTitle;
        std::optional<std::string> footerTitle;
        double top = 0;                 // where the header begins
        std::vector<double> rowTops;    // relative to the end of the header; one more than rows
    };
    struct Update {
        enum Kind { InsertSection, DeleteSection, ReloadSection, InsertRow, DeleteRow, ReloadRow } kind;
        IndexPath path;
        TableViewRowAnimation animation;
    };

    void loadSections();
    void computeGeometry();
    double headerHeightFor(int section, bool hasTitle) const;
    double footerHeightFor(int section, bool hasTitle) const;
    void tile();
    std::shared_ptr<TableViewCell> makeCell(const IndexPath& indexPath);
    void recycle(const std::shared_ptr<TableViewCell>& cell, const IndexPath& indexPath);
    void tileHeaders(const gfx::Rect& visible);
    std::shared_ptr<View> makeHeaderFooter(int section, bool header);
    void applyUpdates(std::vector<Update> updates);
    void layoutIndexBar();
    void selectFromTouch(const IndexPath& indexPath);
    std::shared_ptr<TableView> sharedTable();

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    double rowHeight_ = kDefaultRowHeight;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    std::shared_ptr<View> backgroundView_;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    gfx::Color separatorColor_{200 / 255.0, 199 / 255.0, 204 / 255.0};
    std::optional<gfx::EdgeInsets> separatorInset_;
    std::optional<gfx::EdgeInsets> cellLayoutMargins_;
    gfx::Color sectionIndexColor_{0, 122 / 255.0, 1};
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;

    bool loaded_ = false;
    std::vector<Section> sections_;
    double contentHeight_ = 0;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusable_;
    std::unordered_map<std::string, CellFactory> factories_;
    // Header and footer views on screen, by section (footers under negative keys - 1).
    std::map<int, std::shared_ptr<View>> headers_;
    std::map<int, std::shared_ptr<View>> footers_;
    std::set<IndexPath> selected_;
    std::optional<IndexPath> touchedRow_;
    int updateDepth_ = 0;
    std::vector<Update> pending_;
    std::shared_ptr<TableViewIndexBar> indexBar_;
    std::vector<std::string> indexTitles_;
};

// The column of section index titles along a table's right edge: touching or
// dragging along it scrolls to the section of the title under the finger.
class TableViewIndexBar : public View {
public:
    static constexpr double kWidth = 15;

    explicit TableViewIndexBar(const std::shared_ptr<TableView>& table);
    void setTitles(std::vector<std::string> titles);
    const std::vector<std::string>& titles() const { return titles_; }
    void setColor(const gfx::Color& color);
    // The title under a point (bounds coordinates), or none.
    std::optional<int> titleIndexAtPoint(gfx::Point point) const;

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}

private:
    void follow(const TouchSet& touches);

    std::weak_ptr<TableView> table_;
    std::vector<std::string> titles_;
    gfx::Color color_{0, 122 / 255.0, 1};
    std::optional<int> last_;
};

} // namespace ui
