#include "app/LiveHouse/Views/QVHoldOnlineView.h"

#include <algorithm>

#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

std::shared_ptr<ui::Label> holdLabel(const gfx::Rect& frame, double size, std::uint32_t rgb, const std::string& text,
                                     bool bold = false) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setFont(bold ? typeset::Font::boldSystemFont(size) : typeset::Font::systemFont(size));
    label->setTextColor(gfx::Color::fromRgb(rgb));
    label->setText(text);
    return label;
}

} // namespace

std::shared_ptr<QVHoldOnlineView> QVHoldOnlineView::create() {
    const auto screen = ui::Screen::main().bounds().size;
    auto view = std::make_shared<QVHoldOnlineView>(gfx::Rect{0, 0, std::min(screen.width, screen.height), kHeight});
    view->build();
    return view;
}

QVHoldOnlineView::QVHoldOnlineView(const gfx::Rect& frame) : ui::View(frame) {}

void QVHoldOnlineView::build() {
    const double width = bounds().size.width;
    setBackgroundColor(gfx::Color::fromWhite(1, 0.9));
    setShadowColor(gfx::Color::blackColor());
    setShadowOpacity(0.25);
    auto titleImage = ImageResource::imageForKey("hold_title_scroll");
    const gfx::Size titleSize = titleImage ? titleImage->size() : gfx::Size{240, 36};
    auto title = std::make_shared<ui::ImageView>(gfx::Rect{(width - titleSize.width) / 2, 10, titleSize.width, titleSize.height});
    title->setImage(titleImage);
    const auto t = title->frame();
    auto background = std::make_shared<ui::ImageView>(gfx::Rect{t.minX() + 10, t.maxY(), t.size.width - 20, 236});
    background->setImage(ImageResource::imageForKey("hold_bg"));
    background->setUserInteractionEnabled(true);
    auto desc = holdLabel({t.minX() + 35, t.maxY() + 20, 170, 52}, 14, 0x414141,
                          "开启在线分身后，你离开直播间也会一直留在观众列表里。", true);
    desc->setNumberOfLines(0);
    const auto d = desc->frame();
    auto logo1 = std::make_shared<ui::ImageView>(gfx::Rect{d.minX(), d.maxY() + 20, 20, 13});
    logo1->setImage(ImageResource::imageForKey("icon_ cloud"));
    feture1Title_ = holdLabel({logo1->frame().maxX() + 5, logo1->frame().minY() - 1, 150, 15}, 14, 0x414141,
                              "5,000星币/天(限时特价)");
    const auto p = feture1Title_->frame();
    auto validity = holdLabel({p.minX(), p.maxY() + 3, p.size.width, p.size.height}, 12, 0x828282, "有效期至今天24:00");
    auto logo2 = std::make_shared<ui::ImageView>(gfx::Rect{d.minX(), validity->frame().maxY() + 20, 20, 13});
    logo2->setImage(ImageResource::imageForKey("icon_ cloud"));
    auto heading = holdLabel({logo2->frame().maxX() + 5, logo2->frame().minY() - 1, 150, 15}, 14, 0x414141,
                             "在线分身开启后:");
    addSubview(title);
    addSubview(background);
    addSubview(desc);
    addSubview(logo1);
    addSubview(feture1Title_);
    addSubview(validity);
    addSubview(logo2);
    addSubview(heading);
    const double line = ToolsHelper::calculateSingleLineHeight(12);
    double y = heading->frame().maxY() + 3;
    for (const char* text : {"在24点以前在线，常驻用户列表", "特殊的在线标记", "自动恢复小星星", "得到每场直播的总结报告"}) {
        addSubview(holdLabel({heading->frame().minX(), y, 180, line}, 12, 0x828282, text));
        y += line;
    }
    holdBtn_ = ui::Button::create(ui::ButtonType::Custom, {t.maxX() - 85, t.maxY() + 20, 40, 40});
    holdBtn_->setBackgroundImage(ImageResource::imageForKey(buttonImageKey_));
    std::weak_ptr<QVHoldOnlineView> weak = std::static_pointer_cast<QVHoldOnlineView>(shared_from_this());
    holdBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto view = weak.lock()) view->holdBtnClick();
    });
    const auto b = holdBtn_->frame();
    stateLabel_ = holdLabel({b.minX() - 10, b.maxY(), b.size.width + 20, 20}, 14, 0x414141, "");
    stateLabel_->setTextAlignment(ui::TextAlignment::Center);
    closeBtn_ = ui::Button::create(ui::ButtonType::Custom, {t.maxX() - 50, t.minY(), 30, t.size.height});
    closeBtn_->setImage(ImageResource::imageForKey("hold_delete"));
    closeBtn_->setContentMode(ui::ContentMode::Center);
    closeBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto view = weak.lock()) view->closeBtnClick();
    });
    addSubview(holdBtn_);
    addSubview(stateLabel_);
    addSubview(closeBtn_);
}

void QVHoldOnlineView::setState(std::int64_t state) {
    state_ = state;
    const char* key = nullptr;
    const char* text = nullptr;
    switch (state) {
    case Active: key = "hold_btn_off", text = "已开启"; break;
    case CoinsShort: key = "hold_btn_recharge", text = "星币不足"; break;
    case CanBuy: key = "hold_btn_on", text = "点击购买"; break;
    default: break;
    }
    if (key) {
        buttonImageKey_ = key;
        holdBtn_->setBackgroundImage(ImageResource::imageForKey(key));
        stateLabel_->setText(text);
    }
    feture1Title_->setText(std::to_string(price_) + "星币/天(限时特价)");
}

void QVHoldOnlineView::holdBtnClick() {
    auto delegate = delegate_.lock();
    if (!delegate) return;
    if (state_ == CanBuy) delegate->requestToBuyHoldOnline();
    else if (state_ == CoinsShort) delegate->requestToRecharge();
}

void QVHoldOnlineView::closeBtnClick() {
    if (auto delegate = delegate_.lock()) delegate->requestToClosePendView();
}
