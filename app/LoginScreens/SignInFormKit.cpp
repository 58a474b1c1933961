#include "app/LoginScreens/SignInFormKit.h"

#include <cstdio>

#include "app/LoginGuide/QVImageIdentifyView.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "platform/base/Bundle.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/TextField.h"

namespace SignInFormKit {

std::shared_ptr<ui::TextField> makeField(const gfx::Rect& frame, std::string placeholder, ui::KeyboardType keyboard,
                                         ui::ReturnKeyType returnKey,
                                         const std::shared_ptr<ui::TextFieldDelegate>& delegate) {
    auto field = ui::TextField::create(frame);
    field->setBackgroundColor(gfx::Color::whiteColor());
    field->setFont(typeset::Font::systemFont(14));
    field->setBorderWidth(0.5);
    field->setBorderColor(gfx::Color::fromRgb(kFieldBorderColor));
    field->setCornerRadius(4);
    field->setLeftView(ui::View::create(gfx::Rect{0, 0, 15, frame.size.height}));
    field->setLeftViewMode(ui::TextFieldViewMode::Always);
    field->setPlaceholder(std::move(placeholder));
    field->setKeyboardType(keyboard);
    field->setReturnKeyType(returnKey);
    field->setDelegate(delegate);
    return field;
}

std::shared_ptr<ui::Button> makeButton(const gfx::Rect& frame, const std::string& title, double fontSize) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setCornerRadius(4);
    button->setClipsToBounds(true);
    button->setExclusiveTouch(true);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
    button->titleLabel()->setFont(typeset::Font::systemFont(fontSize));
    button->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color::fromRgb(kButtonColor)), ui::ControlState::Normal);
    button->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color::fromRgb(kDisabledButtonColor)),
                               ui::ControlState::Disabled);
    button->setEnabled(false);
    return button;
}

std::string countdownTitle(std::int64_t seconds) {
    return "等一下哦 (" + std::to_string(seconds) + ")";
}

std::string localized(std::string_view key) {
    return base::Bundle::main()->localizedString(key, "", "QuenVar");
}

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

void showText(const std::shared_ptr<ui::ProgressHUD>& hud, const std::string& message, double seconds) {
    if (!hud) return;
    hud->setMode(ui::ProgressHUDMode::Text);
    hud->setLabelText(message);
    hud->hide(true, seconds);
}

PhoneCodeRows makePhoneCodeRows(double width, ui::View& parent, const std::shared_ptr<ui::TextFieldDelegate>& delegate,
                                std::function<void()> captchaRefreshed, std::function<void()> sendTapped) {
    const double W = width;
    PhoneCodeRows rows;
    rows.phone = makeField(gfx::Rect{15, 15, W - 30, 40}, "手机号", ui::KeyboardType::NumberPad, ui::ReturnKeyType::Next,
                           delegate);
    rows.imageCode = makeField(gfx::Rect{15, 65, W - 30, 40}, "请输入右侧验证码", ui::KeyboardType::Default,
                               ui::ReturnKeyType::Next, delegate);
    rows.smsCode = makeField(gfx::Rect{15, 115, W - 160, 40}, "手机验证码", ui::KeyboardType::NumberPad,
                             ui::ReturnKeyType::Next, delegate);
    rows.password = makeField(gfx::Rect{15, 165, W - 30, 40}, "密码6-16位字符", ui::KeyboardType::Default,
                              ui::ReturnKeyType::Done, delegate);
    rows.password->setSecureTextEntry(true);
    for (const auto& field : {rows.phone, rows.imageCode, rows.smsCode, rows.password}) parent.addSubview(field);

    rows.captcha = QVImageIdentifyView::defaultImageIdentifyView(std::move(captchaRefreshed));
    gfx::Rect captchaFrame = rows.captcha->frame();
    captchaFrame.origin = gfx::Point{rows.imageCode->bounds().size.width - captchaFrame.size.width, 0};
    rows.captcha->setFrame(captchaFrame);
    rows.imageCode->setRightView(rows.captcha);
    rows.imageCode->setRightViewMode(ui::TextFieldViewMode::Always);

    rows.sendCode = makeButton(gfx::Rect{W - 140, 115, 125, 40}, "获取短信验证码", 14);
    rows.sendCode->addHandler(ui::ControlEvent::TouchUpInside, [sendTapped = std::move(sendTapped)](ui::Control&) {
        if (sendTapped) sendTapped();
    });
    parent.addSubview(rows.sendCode);
    return rows;
}

}  // namespace SignInFormKit
