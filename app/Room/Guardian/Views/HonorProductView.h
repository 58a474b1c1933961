#pragma once
// The guardian sheet's month buttons (1, 3, 6 and 12 months), exactly one
// selected, each new selection reported to the owner; and one privilege cell
// of the sheet's grid. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseCollectionCell.h"
#include "platform/gfx/EdgeInsets.h"

namespace ui {
class Button;
class ImageView;
class Label;
}

class HonorProductView : public ui::View {
public:
    using SelectedBlock = std::function<void(ui::Button& button, std::int64_t months)>;
    HonorProductView();

    // A different array object rebuilds the buttons and selects the first.
    void setProductMonths(const std::shared_ptr<const std::vector<std::int64_t>>& months);
    const std::shared_ptr<const std::vector<std::int64_t>>& productMonths() const { return productMonths_; }
    void setProductSelectedBlock(SelectedBlock block) { productSelectedBlock_ = std::move(block); }
    const std::vector<std::shared_ptr<ui::Button>>& productButtons() const { return productButtons_; }
    const std::shared_ptr<ui::Button>& selectedButton() const { return selectedButton_; }
    const std::vector<std::shared_ptr<ui::View>>& badges() const { return badges_; }
    gfx::EdgeInsets padding() const { return padding_; }
    void setPadding(const gfx::EdgeInsets& padding) { padding_ = padding; }

    void setupProductButtons();
    void setupButtonStatus(ui::Button& button);
    void resetButtonStatus(ui::Button& button);
    void _didSelectionProduct(ui::Button& button);
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> _barButtonWithMonth(std::int64_t months, std::size_t index);
    void addCommendViewForButton(const std::shared_ptr<ui::Button>& button);

    std::shared_ptr<const std::vector<std::int64_t>> productMonths_;
    SelectedBlock productSelectedBlock_;
    std::vector<std::shared_ptr<ui::Button>> productButtons_;
    std::shared_ptr<ui::Button> selectedButton_;
    std::vector<std::shared_ptr<ui::View>> badges_;
    gfx::EdgeInsets padding_;
};

class RMPermissionsCollectionCell : public BaseCollectionCell {
    QV_CLASS(RMPermissionsCollectionCell, BaseCollectionCell)
public:
    explicit RMPermissionsCollectionCell(const gfx::Rect& frame = {});
    const std::shared_ptr<ui::ImageView>& imageView();
    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<ui::ImageView>& tipImageView();
    gfx::EdgeInsets padding();
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> tipImageView_;
    std::shared_ptr<ui::Label> tipLabel_;
    gfx::EdgeInsets padding_;
};
