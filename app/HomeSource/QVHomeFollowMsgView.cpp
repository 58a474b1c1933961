#include "app/HomeSource/QVHomeFollowMsgView.h"

#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

std::shared_ptr<QVHomeFollowMsgView> QVHomeFollowMsgView::createFollowMsgView() {
    const double y = DeviceQVAdd::systemVersionByFloat() >= 7.0 ? 64 : 44;
    auto bar = std::make_shared<QVHomeFollowMsgView>(gfx::Rect{0, y, DeviceQVAdd::screenSize().width, kHeight});
    bar->createElements();
    return bar;
}

QVHomeFollowMsgView::QVHomeFollowMsgView(const gfx::Rect& frame) : ui::View(frame) {}

void QVHomeFollowMsgView::createElements() {
    setBackgroundColor(ColorQVAdd::colorWithHexString("ffd855").value_or(gfx::Color::whiteColor()));
    setAlpha(0.9);
    msgLabel_ = ui::Label::create(bounds());
    msgLabel_->setBackgroundColor(gfx::Color::clearColor());
    msgLabel_->setFont(typeset::Font::systemFont(14));
    msgLabel_->setTextAlignment(ui::TextAlignment::Center);
    msgLabel_->setTextColor(gfx::Color::blackColor());
    addSubview(msgLabel_);
    resBtn_ = ui::Button::create(ui::ButtonType::Custom, bounds());
    resBtn_->setBackgroundColor(gfx::Color::clearColor());
    addSubview(resBtn_);
}
