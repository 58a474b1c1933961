#include "app/Room/GiftEffect/RMSpecialDorpGift.h"

#include "app/Tools/Category/ControlQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<RMSpecialDorpGift> RMSpecialDorpGift::create() {
    auto popup = std::make_shared<RMSpecialDorpGift>();
    popup->addSubview(popup->giftImage_);
    popup->addSubview(popup->giftDescription_);
    popup->addSubview(popup->shareButton_);
    popup->addSubview(popup->closeButton_);
    std::weak_ptr<RMSpecialDorpGift> weak = popup;
    addBlockForControlEvents(*popup->shareButton_, ui::ControlEvent::TouchUpInside, [weak](const base::ObjectPtr&) {
        if (auto self = weak.lock()) self->share();
    });
    addBlockForControlEvents(*popup->closeButton_, ui::ControlEvent::TouchUpInside, [weak](const base::ObjectPtr&) {
        if (auto self = weak.lock()) self->close();
    });
    return popup;
}

RMSpecialDorpGift::RMSpecialDorpGift() : ui::View({{0, 0}, kSize}) {
    setBackgroundColor(gfx::Color::whiteColor());
    giftImage_ = ui::ImageView::create();
    giftImage_->setFrame({70, 36, 120, 120});
    giftImage_->setContentMode(ui::ContentMode::ScaleAspectFit);
    giftDescription_ = ui::Label::create({16, 166, kSize.width - 32, 60});
    giftDescription_->setFont(typeset::Font::systemFont(15));
    giftDescription_->setTextColor(gfx::Color::fromRgb(0x333333));
    giftDescription_->setTextAlignment(ui::TextAlignment::Center);
    giftDescription_->setNumberOfLines(3);
    shareButton_ = ui::Button::create(ui::ButtonType::Custom, {40, 238, kSize.width - 80, 40});
    shareButton_->setTitle("分享给好友");
    shareButton_->setTitleColor(gfx::Color::fromRgb(0xFF6178));
    closeButton_ = ui::Button::create(ui::ButtonType::Custom, {kSize.width - 36, 6, 30, 30});
    awakeFromNib();
}

void RMSpecialDorpGift::awakeFromNib() {
    closeButton_->setImage(ImageResource::imageForKey("tancengguanbi"));
    setCornerRadius(2);
    setClipsToBounds(true);
    shareButton_->setBorderWidth(0.5);
    shareButton_->setBorderColor(gfx::Color::fromRgb(0xDFDFDF));
}

void RMSpecialDorpGift::share() {
    if (shareButtonClick) shareButtonClick(giftImage_->image(), giftDescription_->text());
}

void RMSpecialDorpGift::close() {
    if (closeButtonClickAnimationBeforeViewRemoveFromSuperView) {
        std::weak_ptr<RMSpecialDorpGift> weak = std::static_pointer_cast<RMSpecialDorpGift>(sharedView());
        closeButtonClickAnimationBeforeViewRemoveFromSuperView(weak.lock());
        return;
    }
    removeFromSuperview();
}
