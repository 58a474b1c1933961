#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"

namespace ui {

class CollectionView;

// A header, footer or other supplementary view, reusable like a cell.
class CollectionReusableView : public View {
public:
    explicit CollectionReusableView(const gfx::Rect& frame = {}) : View(frame) {}
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
    virtual void prepareForReuse() {}

private:
    std::string reuseIdentifier_;
};

// An item of a collection view: a content view over a background, with a
// selected background shown while selected or highlighted.
class CollectionViewCell : public CollectionReusableView {
public:
    explicit CollectionViewCell(const gfx::Rect& frame = {});
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    void prepareForReuse() override;
    void layoutSubviews() override;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void setCollectionView(const std::shared_ptr<CollectionView>& view) { collectionView_ = view; }

private:
    void showSelection();

    std::weak_ptr<CollectionView> collectionView_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource();
    virtual int numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual int numberOfItemsInSection(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, const IndexPath&) = 0;
    virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView&,
                                                                                      const std::string& /*kind*/,
                                                                                      const IndexPath&) {
        return nullptr;
    }
};

class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual bool shouldHighlightItemAtIndexPath(CollectionView&, const IndexPath&) { return true; }
    virtual void didHighlightItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void didUnhighlightItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual bool shouldSelectItemAtIndexPath(CollectionView&, const IndexPath&) { return true; }
    virtual void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void didDeselectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void willDisplayCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
    virtual void didEndDisplayingCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
    // Flow layout sizes per item or section; none: the layout's own.
    virtual std::optional<gfx::Size> sizeForItemAtIndexPath(CollectionView&, const IndexPath&) { return std::nullopt; }
    virtual std::optional<gfx::EdgeInsets> insetForSectionAtIndex(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<gfx::Size> referenceSizeForHeaderInSection(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<gfx::Size> referenceSizeForFooterInSection(CollectionView&, int) { return std::nullopt; }
};

enum class CollectionViewScrollPosition {
    None,
    Top,
    CenteredVertically,
    Bottom,
    Left,
    CenteredHorizontally,
    Right,
};

// Items in sections placed by a layout, made by the data source as they come
// on screen and reused as they leave. Batch updates animate; one whose counts
// do not add up is logged and the view reloads.
class CollectionView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<CollectionReusableView>()>;
    static constexpr double kAnimationDuration = 0.3;

    static std::shared_ptr<CollectionView> create(const gfx::Rect& frame,
                                                  std::shared_ptr<CollectionViewLayout> layout);
    CollectionView(const gfx::Rect& frame, std::shared_ptr<CollectionViewLayout> layout);
    ~CollectionView() override;

    const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout);
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return collectionDelegate_.lock(); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);

    // ---- Reuse
    void registerClass(CellFactory factory, const std::string& reuseIdentifier);
    template <class Cell>
    void registerCellClass(const std::string& reuseIdentifier) {
        registerClass([] { return std::make_shared<Cell>(); }, reuseIdentifier);
    }
    void registerSupplementaryClass(CellFactory factory, const std::string& kind, const std::string& reuseIdentifier);
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath&);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                             const std::string& reuseIdentifier,
                                                                             const IndexPath&);
    std::size_t cellCount() const;

    // ---- Data
    void reloadData();
    int numberOfSections() const { return static_cast<int>(counts_.size()); }
    int numberOfItemsInSection(int section) const;
    // The inserts, deletes and reloads made inside `updates` animate together.
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});
    void insertItems(const std::vector<IndexPath>& paths);
    void deleteItems(const std::vector<IndexPath>& paths);
    void reloadItems(const std::vector<IndexPath>& paths);
    void insertSections(const std::vector<int>& sections);
    void deleteSections(const std::vector<int>& sections);
    void reloadSections(const std::vector<int>& sections);

    // ---- Where things are
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath&) const;
    std::optional<IndexPath> indexPathForItemAtPoint(gfx::Point point) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath);
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    void scrollToItemAtIndexPath(const IndexPath& indexPath, CollectionViewScrollPosition position, bool animated);

    // ---- Selection
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
    std::vector<IndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }
    void selectItemAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
                               CollectionViewScrollPosition position);
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated);

    void layoutSubviews() override;

    // ---- From the cells
    void cellTouchBegan(CollectionViewCell& cell);
    void cellTouchEnded(CollectionViewCell& cell, bool inside);
    // ---- From the layout
    void layoutInvalidated();

protected:
    gfx::Point proposeTargetContentOffset(gfx::Point target, gfx::Point velocity) override;

private:
    struct Change {
        enum Kind { InsertSection, DeleteSection, ReloadSection, InsertItem, DeleteItem, ReloadItem } kind;
        IndexPath path;
    };
    using ElementKey = std::pair<std::string, IndexPath>;  // kind ("" for cells) and path

    void loadCounts();
    void tile();
    std::shared_ptr<CollectionReusableView> makeElement(const CollectionViewLayoutAttributes& attributes);
    void recycle(const ElementKey& key, const std::shared_ptr<CollectionReusableView>& view);
    void placeElement(CollectionReusableView& view, const CollectionViewLayoutAttributes& a);
    void enqueue(const std::shared_ptr<CollectionReusableView>& view, const std::string& kind);
    void applyChanges(std::vector<Change> changes, std::function<void(bool)> completion);
    void change(Change::Kind kind, const std::vector<IndexPath>& paths);
    std::shared_ptr<CollectionView> sharedCollection();

    std::shared_ptr<CollectionViewLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> collectionDelegate_;
    std::shared_ptr<View> backgroundView_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    bool loaded_ = false;
    gfx::Rect laidOutBounds_;
    std::vector<int> counts_;
    std::map<ElementKey, std::shared_ptr<CollectionReusableView>> visible_;
    // Waiting for reuse, by kind and identifier.
    std::map<std::pair<std::string, std::string>, std::vector<std::shared_ptr<CollectionReusableView>>> reusable_;
    std::map<std::pair<std::string, std::string>, CellFactory> factories_;
    std::set<IndexPath> selected_;
    std::optional<IndexPath> touched_;
    int batchDepth_ = 0;
    std::vector<Change> pending_;
    std::size_t leaving_ = 0;
};

} // namespace ui
