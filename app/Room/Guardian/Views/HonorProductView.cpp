#include "app/Room/Guardian/Views/HonorProductView.h"

#include "app/Room/Guardian/GuardianText.h"
#include "app/Room/Guardian/Views/HonorLook.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/ClassRegistration.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageView.h"

QV_REGISTER_CLASS(RMPermissionsCollectionCell)

namespace {

gfx::Size imageSize(const std::shared_ptr<gfx::Image>& image, gfx::Size fallback) {
    return image ? image->size() : fallback;
}

} // namespace

HonorProductView::HonorProductView() : ui::View(gfx::Rect{}) {}

void HonorProductView::setProductMonths(const std::shared_ptr<const std::vector<std::int64_t>>& months) {
    if (months == productMonths_) return;
    productMonths_ = months;
    setupProductButtons();
}

std::shared_ptr<ui::Button> HonorProductView::_barButtonWithMonth(std::int64_t months, std::size_t index) {
    auto title = months == 12 ? guardianText("尊享年费会员") : guardianFormat("%zi月", months);
    auto button = honor_look::button(title, 14);
    button->setTitleColor(QVColorFromHex(0x9D9E9F));
    button->setTitleColor(QVColorFromHex(0x000000), ui::ControlState::Selected);
    button->setBorderColor(QVColorFromHex(0xDFDFDF));
    button->setTag(static_cast<int>(index));
    std::weak_ptr<HonorProductView> weak = std::static_pointer_cast<HonorProductView>(shared_from_this());
    button->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control& control) {
        if (auto self = weak.lock()) self->_didSelectionProduct(static_cast<ui::Button&>(control));
    });
    return button;
}

void HonorProductView::setupButtonStatus(ui::Button& button) {
    button.setSelected(true);
    button.setBackgroundColor(QVColorFromHex(0xFFD855));
    button.setBorderWidth(0);
}

void HonorProductView::resetButtonStatus(ui::Button& button) {
    button.setSelected(false);
    button.setBackgroundColor(gfx::Color::whiteColor());
    button.setBorderWidth(1);
}

void HonorProductView::addCommendViewForButton(const std::shared_ptr<ui::Button>& button) {
    auto image = ImageResource::QVImageNamed("guardian_privilege_tip");
    auto badge = ui::ImageView::create(image);
    badge->setContentMode(ui::ContentMode::ScaleAspectFit);
    badge->setUserInteractionEnabled(false);
    const gfx::Size size = imageSize(image, {28, 14});
    badge->setFrame({0, 0, size.width, size.height});
    auto text = honor_look::label(9, gfx::Color::whiteColor(), ui::TextAlignment::Center);
    text->setText(guardianText("特权"));
    text->setFrame({0, -1, size.width, size.height});
    badge->addSubview(text);
    badge->setTag(button->tag());
    addSubview(badge);
    badges_.push_back(badge);
}

void HonorProductView::setupProductButtons() {
    for (const auto& button : productButtons_) button->removeFromSuperview();
    for (const auto& badge : badges_) badge->removeFromSuperview();
    productButtons_.clear();
    badges_.clear();
    selectedButton_ = nullptr;
    if (!productMonths_ || productMonths_->empty()) return;
    for (std::size_t i = 0; i < productMonths_->size(); ++i) {
        auto button = _barButtonWithMonth((*productMonths_)[i], i);
        resetButtonStatus(*button);
        productButtons_.push_back(button);
        addSubview(button);
        if ((*productMonths_)[i] == 12) addCommendViewForButton(button);
    }
    layoutSubviews();
    _didSelectionProduct(*productButtons_.front());
}

void HonorProductView::_didSelectionProduct(ui::Button& button) {
    if (selectedButton_.get() == &button) return;
    if (selectedButton_) resetButtonStatus(*selectedButton_);
    for (const auto& candidate : productButtons_) {
        if (candidate.get() == &button) selectedButton_ = candidate;
    }
    setupButtonStatus(button);
    const auto index = button.tag();
    if (productSelectedBlock_ && productMonths_ && index >= 0 && static_cast<std::size_t>(index) < productMonths_->size()) {
        auto block = productSelectedBlock_;
        block(button, (*productMonths_)[static_cast<std::size_t>(index)]);
    }
}

void HonorProductView::layoutSubviews() {
    const std::size_t n = productButtons_.size();
    if (n == 0) return;
    const gfx::Rect area = bounds();
    const double height = area.height() - padding_.top - padding_.bottom;
    const double first = area.width() / static_cast<double>(n + 1) - 5 * static_cast<double>(n - 1);
    double x = padding_.left;
    for (std::size_t i = 0; i < n; ++i) {
        const bool last = n > 1 && i == n - 1;
        const double width = last ? area.width() + padding_.right - x : first;
        productButtons_[i]->setFrame({x, padding_.top, width, height});
        x += width + 10;
    }
    for (const auto& badge : badges_) {
        const auto& button = productButtons_[static_cast<std::size_t>(badge->tag())];
        const gfx::Size size = badge->frame().size;
        badge->setFrame({button->frame().maxX() - size.width, button->frame().minY() + 4 - size.height, size.width,
                         size.height});
        bringSubviewToFront(badge);
    }
}

// ---- a privilege cell

RMPermissionsCollectionCell::RMPermissionsCollectionCell(const gfx::Rect& frame) : BaseCollectionCell(frame) {}

gfx::EdgeInsets RMPermissionsCollectionCell::padding() {
    if (padding_.top == 0 && padding_.left == 0 && padding_.bottom == 0 && padding_.right == 0) padding_ = {7.5, 0, 0, 0};
    return padding_;
}

const std::shared_ptr<ui::ImageView>& RMPermissionsCollectionCell::imageView() {
    if (!imageView_) {
        imageView_ = ui::ImageView::create(nullptr);
        imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
        contentView()->addSubview(imageView_);
    }
    return imageView_;
}

const std::shared_ptr<ui::Label>& RMPermissionsCollectionCell::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = honor_look::label(10, QVColorFromHex(0x424448), ui::TextAlignment::Center);
        contentView()->addSubview(titleLabel_);
    }
    return titleLabel_;
}

const std::shared_ptr<ui::ImageView>& RMPermissionsCollectionCell::tipImageView() {
    if (!tipImageView_) {
        auto image = ImageResource::QVImageNamed("guardian_privilege_tip");
        tipImageView_ = ui::ImageView::create(image);
        tipImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
        tipImageView_->setUserInteractionEnabled(false);
        const gfx::Size size = imageSize(image, {28, 14});
        tipImageView_->setFrame({0, 0, size.width, size.height});
        tipLabel_ = honor_look::label(9, gfx::Color::whiteColor(), ui::TextAlignment::Center);
        tipLabel_->setText(guardianText("限时"));
        tipLabel_->setFrame({0, -1, size.width, size.height});
        tipImageView_->addSubview(tipLabel_);
        tipImageView_->setHidden(true);
        contentView()->addSubview(tipImageView_);
    }
    return tipImageView_;
}

void RMPermissionsCollectionCell::layoutSubviews() {
    BaseCollectionCell::layoutSubviews();
    const gfx::Rect cell = contentView()->bounds();
    const auto inset = padding();
    const double side = cell.width() - inset.left - inset.right;
    imageView()->setFrame({inset.left, inset.top, side, side});
    titleLabel()->setFrame({0, inset.top + side + 10, cell.width(), 12});
    const gfx::Size tip = tipImageView()->frame().size;
    tipImageView()->setFrame({imageView()->frame().maxX() - tip.width, imageView()->frame().minY() - tip.height / 2,
                              tip.width, tip.height});
    contentView()->bringSubviewToFront(tipImageView());
}
