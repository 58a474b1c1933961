#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// The preview's top bar: back, and the check mark of select mode or the page
// label and delete button of delete mode.
class QVImagePreViewTopTool : public ui::View {
public:
    using Block = std::function<void()>;
    static constexpr double kHeight = 64;
    static constexpr double kButtonSide = 64;
    static constexpr double kLabelWidth = 100;

    static std::shared_ptr<QVImagePreViewTopTool> create(const gfx::Rect& frame);
    explicit QVImagePreViewTopTool(const gfx::Rect& frame);

    const std::shared_ptr<ui::Button>& backBtn() const { return backBtn_; }
    const std::shared_ptr<ui::Button>& selectBtn() const { return selectBtn_; }
    const std::shared_ptr<ui::Button>& deleteBtn() const { return deleteBtn_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    void setBackBtnClickBlock(Block block) { backBtnClickBlock_ = std::move(block); }
    void setSelectBtnClickBlock(Block block) { selectBtnClickBlock_ = std::move(block); }
    void setDeleteBtnClickBlock(Block block) { deleteBtnClickBlock_ = std::move(block); }
    std::int64_t selectedCount() const { return selectedCount_; }
    void setSelectedCount(std::int64_t count) { selectedCount_ = count; }
    std::int64_t maxSelectCount() const { return maxSelectCount_; }
    void setMaxSelectCount(std::int64_t count) { maxSelectCount_ = count; }

    // Whether the check mark shows the selected picture.
    bool isSelected() const { return isSelected_; }
    void setIsSelected(bool selected, bool animated);
    // YES: delete mode (the page label and delete button instead of the check mark).
    void setDeletePreViewTar(bool deleting);
    void setCurrentPage(std::int64_t page, std::int64_t pageCount);

private:
    void build();

    std::shared_ptr<ui::Button> backBtn_;
    std::shared_ptr<ui::Button> selectBtn_;
    std::shared_ptr<ui::Button> deleteBtn_;
    std::shared_ptr<ui::Label> countLabel_;
    Block backBtnClickBlock_;
    Block selectBtnClickBlock_;
    Block deleteBtnClickBlock_;
    std::int64_t selectedCount_ = 0;
    std::int64_t maxSelectCount_ = 0;
    bool isSelected_ = true;
};
