#include "app/LoginScreens/SignInFormKit.h"

#include <cstdio>

#include "app/Tools/Category/ImageQVAdd.h"
#include "platform/base/Bundle.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressHUD.h"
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

}  // namespace SignInFormKit
