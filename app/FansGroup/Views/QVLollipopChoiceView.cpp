#include "app/FansGroup/Views/QVLollipopChoiceView.h"

#include <string>

#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

gfx::Color choiceHex(std::string_view text, double alpha = 1) {
    return ColorQVAdd::colorWithHexString(text, alpha).value_or(gfx::Color::blackColor());
}

} // namespace

std::shared_ptr<QVLollipopChoiceView> QVLollipopChoiceView::create() {
    auto view = std::make_shared<QVLollipopChoiceView>();
    view->build();
    return view;
}

QVLollipopChoiceView::QVLollipopChoiceView() : ui::View({0, 0, kWidth, kHeight}) {}

void QVLollipopChoiceView::build() {
    if (built_) return;
    built_ = true;
    hintLabel_ = ui::Label::create({10, 5, 200, 20});
    hintLabel_->setFont(typeset::Font::systemFont(10));
    hintLabel_->setTextColor(choiceHex("b6b6b6"));
    addSubview(hintLabel_);
    addTile(1, 19, "你好漂亮");
    addTile(10, 89, "很喜欢你");
    addTile(100, 159, "我是粉丝");
}

void QVLollipopChoiceView::addTile(std::uint64_t count, double left, const char* caption) {
    constexpr double kTile = 70;
    auto tile = ui::View::create({left, 34, kTile, kTile});
    addSubview(tile);

    auto button = ui::Button::create(ui::ButtonType::Custom, {(kTile - 30) / 2, 0, 30, 36});
    button->setImage(ImageResource::imageForKey("lollipop_big"));
    std::weak_ptr<QVLollipopChoiceView> weak = std::static_pointer_cast<QVLollipopChoiceView>(sharedView());
    button->addHandler(ui::ControlEvent::TouchUpInside, [weak, count](ui::Control&) {
        auto panel = weak.lock();
        if (panel && panel->didChoice_) panel->didChoice_(count);
    });
    tile->addSubview(button);

    auto border = ui::ImageView::create(ImageResource::imageForKey("present_border"));
    border->setContentMode(ui::ContentMode::Center);
    border->setFrame(button->frame());
    border->setUserInteractionEnabled(false);
    tile->addSubview(border);

    const gfx::Rect frame = border->frame();
    auto badge = ui::Label::create({frame.midX() - 20, frame.maxY(), 40, 14});
    badge->setCornerRadius(7);
    badge->setClipsToBounds(true);
    badge->setBackgroundColor(choiceHex("0babd1", 0.8));
    badge->setTextColor(gfx::Color::whiteColor());
    badge->setTextAlignment(ui::TextAlignment::Center);
    badge->setFont(typeset::Font::systemFont(12));
    badge->setText("X " + std::to_string(count));
    tile->addSubview(badge);

    auto label = ui::Label::create({0, badge->frame().maxY() + 7, kTile, 15});
    label->setFont(typeset::Font::systemFont(10));
    label->setTextColor(gfx::Color(0.229, 0.229, 0.229));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(caption);
    tile->addSubview(label);
}

void QVLollipopChoiceView::setPrice(std::uint64_t price) {
    price_ = price;
    if (hintLabel_) hintLabel_->setText("赞助播客会收到答谢哦，" + std::to_string(price) + "星币/个");
}
