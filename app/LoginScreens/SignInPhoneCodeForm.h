#pragma once

// The part the sign-up and find-password forms share: the phone, captcha,
// SMS-code and password rows, the button that asks for an SMS code with its
// resend countdown, the entry checks, and moving focus down the rows.
// Its owner keeps it for its own life and adds what differs (the terms box,
// the request that sends the form).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/LoginScreens/SignInFormKit.h"
#include "platform/base/Error.h"
#include "platform/gfx/EdgeInsets.h"

namespace base {
class Timer;
}
namespace ui {
class ProgressHUD;
}
struct QVTextKeyboardTransition;
class BaseRequest;

class SignInPhoneCodeForm : public std::enable_shared_from_this<SignInPhoneCodeForm> {
public:
    // How a form asks for an SMS code for (phone, image captcha), in the
    // shape of the request manager's calls.
    using CodeRequest = std::shared_ptr<BaseRequest> (*)(std::string_view phone, std::string_view captcha,
                                                         std::function<void(std::int64_t seconds)> sent,
                                                         std::function<void(const base::Error&)> failed);

    SignInPhoneCodeForm() = default;
    ~SignInPhoneCodeForm();
    SignInPhoneCodeForm(const SignInPhoneCodeForm&) = delete;
    SignInPhoneCodeForm& operator=(const SignInPhoneCodeForm&) = delete;

    // Adds the rows to `parent`. `changed` runs after a new captcha emptied the
    // captcha and code fields, `sendTapped` on a tap of the code button; both
    // belong to the owner and should hold it weakly.
    void build(double width, ui::View& parent, const std::shared_ptr<ui::TextFieldDelegate>& delegate,
               std::function<void()> changed, std::function<void()> sendTapped);

    const std::shared_ptr<ui::TextField>& phone() const { return rows_.phone; }
    const std::shared_ptr<ui::TextField>& imageCode() const { return rows_.imageCode; }
    const std::shared_ptr<ui::TextField>& smsCode() const { return rows_.smsCode; }
    const std::shared_ptr<ui::TextField>& password() const { return rows_.password; }
    const std::shared_ptr<QVImageIdentifyView>& captcha() const { return rows_.captcha; }
    const std::shared_ptr<ui::Button>& sendCode() const { return rows_.sendCode; }
    const std::shared_ptr<base::Timer>& timer() const { return timer_; }
    std::int64_t currentTime() const { return currentTime_; }

    bool built() const { return rows_.phone != nullptr; }
    // All four rows hold text.
    bool allFilled() const;
    // Phone and captcha hold text, so a code may be asked for.
    bool canAskForCode() const;

    // After an edit: the code button follows the rows unless it counts down.
    void fieldsChanged();
    void updateSendIdentifyStatus();
    // Sends `request` with phone and captcha; when the code is sent `hud`
    // hides and the countdown starts, on a failure it shows the error and a
    // wrong captcha loads a new picture.
    void askForCode(CodeRequest request, const std::weak_ptr<ui::ProgressHUD>& hud);
    void onTimter();
    void stopTimer();

    // The message key of the first entry that fails its check (phone, captcha,
    // code, password, password length), or null when all pass.
    const char* entryProblem() const;

    // Return on a row moves to the next one; false on the last, where editing ends.
    bool focusNext(ui::TextField& field);
    void resignFocusedField();
    static void showFocus(ui::TextField& field, bool focused);
    // The insets that keep the rows above the keyboard in `scrollView`.
    static gfx::EdgeInsets keyboardInsets(const QVTextKeyboardTransition& transition, ui::View* scrollView);

private:
    void startCountdown(std::int64_t seconds);

    SignInFormKit::PhoneCodeRows rows_;
    std::shared_ptr<base::Timer> timer_;
    std::int64_t currentTime_ = 0;
};
