#include "app/LoginScreens/SignInPhoneCodeForm.h"

#include <chrono>

#include "app/LoginGuide/QVImageIdentifyView.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVError.h"
#include "app/Tools/Text/QVTextKeyboardManager.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TextField.h"

SignInPhoneCodeForm::~SignInPhoneCodeForm() {
    if (timer_) timer_->invalidate();
}

void SignInPhoneCodeForm::build(double width, ui::View& parent, const std::shared_ptr<ui::TextFieldDelegate>& delegate,
                                std::function<void()> changed, std::function<void()> sendTapped) {
    std::weak_ptr<SignInPhoneCodeForm> weak = weak_from_this();
    rows_ = SignInFormKit::makePhoneCodeRows(
        width, parent, delegate,
        [weak, changed = std::move(changed)] {
            auto form = weak.lock();
            if (!form) return;
            form->rows_.imageCode->setText("");
            form->rows_.smsCode->setText("");
            if (changed) changed();
        },
        std::move(sendTapped));
}

bool SignInPhoneCodeForm::allFilled() const {
    return canAskForCode() && !rows_.smsCode->text().empty() && !rows_.password->text().empty();
}

bool SignInPhoneCodeForm::canAskForCode() const {
    return !rows_.phone->text().empty() && !rows_.imageCode->text().empty();
}

void SignInPhoneCodeForm::fieldsChanged() {
    if (!timer_) updateSendIdentifyStatus();
}

void SignInPhoneCodeForm::updateSendIdentifyStatus() {
    const bool enabled = canAskForCode();
    rows_.sendCode->setEnabled(enabled);
    rows_.sendCode->setTitle("获取短信验证码", enabled ? ui::ControlState::Normal : ui::ControlState::Disabled);
}

void SignInPhoneCodeForm::askForCode(CodeRequest request, const std::weak_ptr<ui::ProgressHUD>& hud) {
    std::weak_ptr<SignInPhoneCodeForm> weak = weak_from_this();
    request(
        rows_.phone->text(), rows_.imageCode->text(),
        [weak, hud](std::int64_t seconds) {
            if (auto shown = hud.lock()) shown->hide(true);
            if (auto form = weak.lock()) form->startCountdown(seconds);
        },
        [weak, hud](const base::Error& error) {
            SignInFormKit::showText(hud.lock(), QVError::messageWithError(error).value_or(""));
            auto form = weak.lock();
            if (!form) return;
            form->rows_.sendCode->setEnabled(true);
            if (codeForError(error) == "CAPTCHA_WRONG") form->rows_.captcha->refreshImage();
        });
}

void SignInPhoneCodeForm::startCountdown(std::int64_t seconds) {
    stopTimer();
    std::weak_ptr<SignInPhoneCodeForm> weak = weak_from_this();
    // The timer holds the form weakly: leaving the screen ends the countdown.
    timer_ = base::Timer::scheduled(
        std::chrono::seconds(1), true,
        [weak](base::Timer&) {
            if (auto form = weak.lock()) form->onTimter();
        },
        base::RunLoopMode::Common);
    currentTime_ = seconds;
    rows_.sendCode->setTitle(SignInFormKit::countdownTitle(seconds), ui::ControlState::Disabled);
    rows_.sendCode->setEnabled(false);
}

void SignInPhoneCodeForm::onTimter() {
    currentTime_ -= 1;
    if (currentTime_ > 0) {
        rows_.sendCode->setTitle(SignInFormKit::countdownTitle(currentTime_), ui::ControlState::Disabled);
        return;
    }
    updateSendIdentifyStatus();
    stopTimer();
}

void SignInPhoneCodeForm::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

const char* SignInPhoneCodeForm::entryProblem() const {
    const std::string password = rows_.password->text();
    const std::size_t length = SignInFormKit::utf16Length(password);
    if (rows_.phone->text().empty()) return "手机号格式有误,请重新输入";
    if (rows_.imageCode->text().empty()) return "图片验证码有误,请重新输入";
    if (rows_.smsCode->text().empty()) return "请填写正确的短信验证码";
    if (password.empty()) return "请填写正确的密码";
    if (length < 6 || length > 16) return "请输入6-16位字符作为密码";
    return nullptr;
}

bool SignInPhoneCodeForm::focusNext(ui::TextField& field) {
    if (&field == rows_.phone.get())
        rows_.imageCode->becomeFirstResponder();
    else if (&field == rows_.imageCode.get())
        rows_.smsCode->becomeFirstResponder();
    else if (&field == rows_.smsCode.get())
        rows_.password->becomeFirstResponder();
    else
        return false;
    return true;
}

void SignInPhoneCodeForm::resignFocusedField() {
    for (const auto& field : {rows_.password, rows_.smsCode, rows_.phone, rows_.imageCode}) {
        if (field->isFirstResponder()) {
            field->resignFirstResponder();
            return;
        }
    }
}

void SignInPhoneCodeForm::showFocus(ui::TextField& field, bool focused) {
    field.setBorderColor(
        gfx::Color::fromRgb(focused ? SignInFormKit::kFocusBorderColor : SignInFormKit::kFieldBorderColor));
}

gfx::EdgeInsets SignInPhoneCodeForm::keyboardInsets(const QVTextKeyboardTransition& transition, ui::View* scrollView) {
    gfx::EdgeInsets insets{};
    if (transition.toVisible)
        insets.bottom = QVTextKeyboardManager::defaultManager().convertRect(transition.toFrame, scrollView).size.height;
    return insets;
}
