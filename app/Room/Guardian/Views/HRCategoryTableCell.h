#pragma once
// The honor roll's rows of tabs: the board tabs with an underline under the
// selected one, and the rounded segments of the all-time sub-boards. Each
// shows one button per title, marks the selected key and reports a tap with
// its key; only setSelectedKey moves the selection the screen sees. Main
// thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BaseUI/BaseTableCell.h"
#include "platform/gfx/EdgeInsets.h"
#include "platform/gfx/Rect.h"

namespace ui {
class Button;
}

// What both tab rows share.
class HRTabsTableCell : public BaseTableCell {
    QV_CLASS(HRTabsTableCell, BaseTableCell)
public:
    static constexpr std::int64_t kNotFound = INT64_MAX;
    using SelectedBlock = std::function<void(std::int64_t key)>;

    explicit HRTabsTableCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                             std::string reuseIdentifier = {});
    static double getCellHeight() { return 44; }

    void setupContentWithCategoryTitles(const std::vector<std::string>& titles, const std::vector<std::int64_t>& keys);
    virtual void setSelectedKey(std::int64_t key) = 0;
    std::int64_t selectedKey() const { return selectedKey_; }
    void setCategorySelectedBlock(SelectedBlock block) { categorySelectedBlock_ = std::move(block); }
    std::int64_t indexForKey(std::int64_t key) const;
    std::shared_ptr<ui::Button> categoryButtonForIndex(std::int64_t index) const;
    const std::vector<std::shared_ptr<ui::Button>>& categoryButtons() const { return categoryButtons_; }
    const std::vector<std::string>& titles() const { return titles_; }
    const std::vector<std::int64_t>& keys() const { return keys_; }
    // All four zero read as the row's default.
    gfx::EdgeInsets padding();
    void setPadding(const gfx::EdgeInsets& padding) { padding_ = padding; }
    virtual void resetButtonStatus() = 0;
    virtual void categoryButtonClicked(ui::Button& button) = 0;

protected:
    virtual gfx::EdgeInsets defaultPadding() const = 0;
    virtual std::shared_ptr<ui::Button> makeButton(const std::string& title) = 0;
    virtual ui::View& buttonHost() = 0;
    std::int64_t indexOfButton(const ui::Button& button) const;

    std::vector<std::shared_ptr<ui::Button>> categoryButtons_;
    std::vector<std::string> titles_;
    std::vector<std::int64_t> keys_;
    std::int64_t selectedKey_ = kNotFound;
    SelectedBlock categorySelectedBlock_;
    gfx::EdgeInsets padding_;
};

class HRCategoryTableCell : public HRTabsTableCell {
    QV_CLASS(HRCategoryTableCell, HRTabsTableCell)
public:
    explicit HRCategoryTableCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                 std::string reuseIdentifier = {});
    void setSelectedKey(std::int64_t key) override;
    const gfx::Rect& selectedButtonFrame() const { return selectedButtonFrame_; }
    void resetButtonStatus() override;
    void categoryButtonClicked(ui::Button& button) override;
    void layoutSubviews() override;
    // The underline's frame in the row (zero width without a selection).
    gfx::Rect underlineFrame() const;
    const std::shared_ptr<ui::View>& underlineView() const { return underline_; }

protected:
    gfx::EdgeInsets defaultPadding() const override { return {0, 15, 0, 15}; }
    std::shared_ptr<ui::Button> makeButton(const std::string& title) override;
    ui::View& buttonHost() override;

private:
    void placeLines();
    gfx::Rect selectedButtonFrame_;
    std::shared_ptr<ui::View> separator_;
    std::shared_ptr<ui::View> underline_;
};

class HRSubCategorySegmentTableCell : public HRTabsTableCell {
    QV_CLASS(HRSubCategorySegmentTableCell, HRTabsTableCell)
public:
    explicit HRSubCategorySegmentTableCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                           std::string reuseIdentifier = {});
    const std::shared_ptr<ui::View>& containerView();
    void setSelectedKey(std::int64_t key) override;
    void resetButtonStatus() override;
    void categoryButtonClicked(ui::Button& button) override;
    void resetButtonStatusWithButton(ui::Button& button);
    void setupButtonStatusWithButton(ui::Button& button);
    void layoutSubviews() override;

protected:
    gfx::EdgeInsets defaultPadding() const override { return {14, 15, 0, 15}; }
    std::shared_ptr<ui::Button> makeButton(const std::string& title) override;
    ui::View& buttonHost() override { return *containerView(); }

private:
    std::shared_ptr<ui::View> containerView_;
};
