#include "app/Me/Cells/MeMoneyCells.h"

#include "app/Me/MeHomeModel.h"
#include "app/Me/Views/MeLook.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace {

// "<amount><unit>" in 18-point type, the unit (its last occurrence) in 12.
std::shared_ptr<typeset::AttributedString> amountText(std::uint64_t amount, std::string_view unit) {
    const std::string text = std::to_string(amount) + std::string(unit);
    auto attributed = typeset::AttributedString::make(
        text, typeset::TextAttributes(typeset::Font::systemFont(18), meColor("ffa000")));
    const std::size_t unitLength = typeset::AttributedString::make(unit)->length();
    attributed->setFont({attributed->length() - unitLength, unitLength}, typeset::Font::systemFont(12));
    return attributed;
}

} // namespace

// ---- MeWalletHeadCell

void MeWalletHeadCell::setUpViews() {
    head_ = meLabel(16, "424448");
    head_->setText("我的余额");
    amount_ = meLabel(18, "ffa000");
    amount_->setText("0星币");
    next_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, 52, 30});
    next_->setTitle(std::string("去充值"));
    next_->titleLabel()->setFont(typeset::Font::systemFont(12));
    next_->setTitleColor(meColor("ffa000"));
    next_->setTitleEdgeInsets({0, 0, 0, 8});
    next_->setUserInteractionEnabled(false);
    right_ = ui::ImageView::create(ImageResource::imageForKey("list_arrows_orange"));
    next_->addSubview(right_);
    contentView()->addSubview(head_);
    contentView()->addSubview(amount_);
    contentView()->addSubview(next_);
}

void MeWalletHeadCell::loadCell() {
    auto model = std::dynamic_pointer_cast<MeHomeModel>(data());
    amount_->setAttributedText(amountText(model ? model->coins : 0, "星币"));
    setNeedsLayout();
}

void MeWalletHeadCell::layoutSubviews() {
    QVMeBaseCell::layoutSubviews();
    const double width = screenWidth();
    meFit(*head_);
    head_->setFrame({18, 20, head_->frame().size.width, head_->frame().size.height});
    meFit(*amount_);
    amount_->setFrame({18, head_->frame().maxY() + 10, amount_->frame().size.width, amount_->frame().size.height});
    next_->setFrame({width - 52 - 18, (rowHeight() - 30) / 2, 52, 30});
    right_->sizeToFit();
    const gfx::Size r = right_->frame().size;
    right_->setFrame({52 - r.width, (30 - r.height) / 2, r.width, r.height});
}

// ---- MeWalletNormalCell

void MeWalletNormalCell::setUpViews() {
    head_ = meLabel(16, "424448");
    number_ = meLabel(12, "9d9e9f");
    number_->setTextAlignment(ui::TextAlignment::Right);
    number_->setText("0星豆");
    next_ = ui::ImageView::create(ImageResource::imageForKey("list_arrows"));
    contentView()->addSubview(head_);
    contentView()->addSubview(number_);
    contentView()->addSubview(next_);
}

void MeWalletNormalCell::loadCell() {
    if (indexPath() && indexPath()->section == 1) {
        auto model = std::dynamic_pointer_cast<MeHomeModel>(data());
        head_->setText("累计收益");
        number_->setText(std::to_string(model ? model->tEarnings : 0) + "星豆");
    }
    setNeedsLayout();
}

void MeWalletNormalCell::layoutSubviews() {
    QVMeBaseCell::layoutSubviews();
    const double width = screenWidth();
    const double middle = rowHeight() / 2;
    meFit(*head_);
    const gfx::Size h = head_->frame().size;
    head_->setFrame({18, middle - h.height / 2, h.width, h.height});
    next_->sizeToFit();
    const gfx::Size a = next_->frame().size;
    next_->setFrame({width - 18 - a.width, middle - a.height / 2, a.width, a.height});
    meFit(*number_);
    const gfx::Size n = number_->frame().size;
    number_->setFrame({next_->frame().minX() - 4 - n.width, head_->frame().midY() - n.height / 2, n.width, n.height});
}

// ---- MeEarningsHeadCell

void MeEarningsHeadCell::setUpViews() {
    amount_ = meLabel(18, "ffa000");
    amount_->setTextAlignment(ui::TextAlignment::Center);
    amount_->setText("0星豆");
    contentView()->addSubview(amount_);
}

void MeEarningsHeadCell::loadCell() {
    auto model = std::dynamic_pointer_cast<MeHomeModel>(data());
    const std::uint64_t amount = !model ? 0 : (belongType_ == 1 ? model->tEarnings : model->yEarnings);
    amount_->setAttributedText(amountText(amount, "星豆"));
    setNeedsLayout();
}

void MeEarningsHeadCell::layoutSubviews() {
    QVMeBaseCell::layoutSubviews();
    meFit(*amount_);
    const gfx::Size a = amount_->frame().size;
    amount_->setFrame({screenWidth() / 2 - a.width / 2, rowHeight() / 2 - a.height / 2, a.width, a.height});
}

// ---- MeEarningsBannerCell

void MeEarningsBannerCell::setUpViews() {
    head_ = meLabel(13, "424448");
    head_->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(head_);
}

void MeEarningsBannerCell::layoutSubviews() {
    QVMeBaseCell::layoutSubviews();
    head_->setText(belongType_ != 0 ? "累计收益贡献榜" : "昨日收益贡献榜");
    meFit(*head_);
    const gfx::Size h = head_->frame().size;
    head_->setFrame({screenWidth() / 2 - h.width / 2, rowHeight() / 2 - h.height / 2, h.width, h.height});
}
