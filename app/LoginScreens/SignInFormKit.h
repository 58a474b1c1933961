#pragma once

// Pieces the sign-up, find-password and bind-phone forms share: their
// bordered fields, their two-colour buttons, the countdown title and the
// string table lookup.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gfx/Rect.h"
#include "platform/ui/TextInput.h"

class QVImageIdentifyView;

namespace ui {
class Button;
class View;
class ProgressHUD;
class TextField;
class TextFieldDelegate;
}

namespace SignInFormKit {

inline constexpr std::uint32_t kFieldBorderColor = 0xE6E6E6;
inline constexpr std::uint32_t kFocusBorderColor = 0x1EABD1;
inline constexpr std::uint32_t kButtonColor = 0x1EABD1;
inline constexpr std::uint32_t kDisabledButtonColor = 0xCCCCCC;
inline constexpr double kMessageSeconds = 1.2;

// A 40-point field: white, system font 14, a 0.5-point border of 0xE6E6E6,
// corner radius 4, a blank 15-point left view that insets the text.
std::shared_ptr<ui::TextField> makeField(const gfx::Rect& frame, std::string placeholder, ui::KeyboardType keyboard,
                                         ui::ReturnKeyType returnKey,
                                         const std::shared_ptr<ui::TextFieldDelegate>& delegate);
// Corner radius 4, clipped, exclusive touch, a white title of the given
// size on 0x1EABD1 (normal) or 0xCCCCCC (disabled); starts disabled.
std::shared_ptr<ui::Button> makeButton(const gfx::Rect& frame, const std::string& title, double fontSize);

// "等一下哦 (N)".
std::string countdownTitle(std::int64_t seconds);
// The text of `key` in the "QuenVar" table, the key itself without an entry.
std::string localized(std::string_view key);
// UTF-16 units of UTF-8 text.
std::size_t utf16Length(std::string_view text);
// The HUD turns text-only with the message and hides, animated, after `seconds`.
void showText(const std::shared_ptr<ui::ProgressHUD>& hud, const std::string& message,
              double seconds = kMessageSeconds);

// The rows the sign-up and find-password forms share, `width` wide, added to
// `parent`: phone, image captcha (the captcha view on its right), SMS code with
// its "获取短信验证码" button, and a secure password field.
struct PhoneCodeRows {
    std::shared_ptr<ui::TextField> phone;
    std::shared_ptr<ui::TextField> imageCode;
    std::shared_ptr<ui::TextField> smsCode;
    std::shared_ptr<ui::TextField> password;
    std::shared_ptr<QVImageIdentifyView> captcha;
    std::shared_ptr<ui::Button> sendCode;
};
// `captchaRefreshed` runs when a new captcha image comes, `sendTapped` on a tap
// of the button; both are the owner's and should hold it weakly.
PhoneCodeRows makePhoneCodeRows(double width, ui::View& parent, const std::shared_ptr<ui::TextFieldDelegate>& delegate,
                                std::function<void()> captchaRefreshed, std::function<void()> sendTapped);

}  // namespace SignInFormKit
