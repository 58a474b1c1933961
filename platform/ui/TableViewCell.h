#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/EdgeInsets.h"
#include "platform/ui/View.h"

namespace ui {

class ImageView;
class Label;
class TableView;

enum class TableViewCellStyle {
    Default,   // image, then the text
    Value1,    // text on the left, grey detail on the right
    Value2,    // small blue text on the left, detail beside it
    Subtitle,  // text over a smaller detail line
};
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };

// A row of a table: a content view holding the image and the text and detail
// labels of its style (made on first use), an accessory on the right, a
// background and a selected background, and a separator line along the bottom.
class TableViewCell : public View {
public:
    static constexpr double kDefaultHeight = 44;

    TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);
    // Class-wide defaults for cells made from now on.
    struct Appearance {
        std::optional<gfx::EdgeInsets> layoutMargins;
    };
    static Appearance& appearance();
    ~TableViewCell() override;

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Called before a table hands the cell out again.
    virtual void prepareForReuse();

    const std::shared_ptr<View>& contentView();
    const std::shared_ptr<Label>& textLabel();
    // None for the Default style.
    std::shared_ptr<Label> detailTextLabel();
    const std::shared_ptr<ImageView>& imageView();

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // Shown instead of the standard accessory.
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);

    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    // Made on first use (a grey or blue fill by the selection style).
    const std::shared_ptr<View>& selectedBackgroundView();
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted, bool animated = false);

    gfx::EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const gfx::EdgeInsets& insets);
    gfx::EdgeInsets layoutMargins() const { return layoutMargins_; }
    void setLayoutMargins(const gfx::EdgeInsets& margins);
    int indentationLevel() const { return indentationLevel_; }
    void setIndentationLevel(int level);

    void layoutSubviews() override;
    void didMoveToSuperview() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    // ---- Set by the table.
    void setTable(const std::shared_ptr<TableView>& table) { table_ = table; }
    void setSeparator(TableViewCellSeparatorStyle style, const gfx::Color& color);
    // Room kept free at the right end (the section index bar's).
    void setTrailingReserve(double width);

private:
    void showSelection(bool animated);
    void makeStandardAccessory();
    void attachContentView();

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::weak_ptr<TableView> table_;
    std::shared_ptr<View> contentView_;
    bool contentViewPending_ = false;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<View> standardAccessory_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    std::shared_ptr<View> separator_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    gfx::EdgeInsets separatorInset_{0, 15, 0, 0};
    gfx::EdgeInsets layoutMargins_{0, 15, 0, 15};
    int indentationLevel_ = 0;
    double trailingReserve_ = 0;
    bool selected_ = false;
    bool highlighted_ = false;
};

} // namespace ui
