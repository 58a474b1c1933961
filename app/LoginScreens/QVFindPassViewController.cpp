#include "app/LoginScreens/QVFindPassViewController.h"

#include <chrono>

#include "app/BaseUI/QVScrollView.h"
#include "app/LoginGuide/QVImageIdentifyView.h"
#include "app/LoginGuide/QVLoginUtility.h"
#include "app/LoginScreens/SignInFormKit.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/QVError.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/QVWeakProxy.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataDetector.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextView.h"

QV_REGISTER_CLASS(QVFindPassViewController, QV_METHOD(_back), QV_METHOD(onTimter))

namespace {
constexpr const char* kFindPassServiceTelephoneSetting = "serviceTelephone";
constexpr const char* kFindPassDefaultServiceTelephone = "400-000-0000";
}  // namespace

std::string QVFindPassViewController::serviceTelephone() {
    return base::DeviceSettings::shared()
        .setting(kFindPassServiceTelephoneSetting)
        .value_or(kFindPassDefaultServiceTelephone);
}

QVFindPassViewController::QVFindPassViewController() = default;

QVFindPassViewController::~QVFindPassViewController() {
    if (timer_) timer_->invalidate();
}

void QVFindPassViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto self = std::static_pointer_cast<QVFindPassViewController>(shared_from_this());
    std::weak_ptr<QVFindPassViewController> weak = self;
    setTitle("找回密码");
    // The page starts below the bar, so the keyboard's insets leave the top at 0.
    setEdgesForExtendedLayout(0);
    navigationItem()->setLeftBarButtonItems({QVLoginUtility::loginBackItemTarget(self, "_back")});

    const double W = view()->bounds().size.width;
    const double H = view()->bounds().size.height;
    view()->setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    scrollView_ = QVScrollView::create(gfx::Rect{0, 0, W, H});
    scrollView_->setBackgroundColor(gfx::Color::whiteColor());
    scrollView_->setContentSize(gfx::Size{W, H + 1});
    scrollView_->setKeyboardDismissMode(ui::ScrollViewKeyboardDismissMode::Interactive);
    view()->addSubview(scrollView_);

    auto form = ui::View::create(gfx::Rect{0, 0, W, 225});
    form->setBackgroundColor(gfx::Color::whiteColor());
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addHandler([weak](ui::GestureRecognizer&) {
        if (auto screen = weak.lock()) screen->_tapContentView();
    });
    form->addGestureRecognizer(tap);
    scrollView_->addSubview(form);

    auto rows = SignInFormKit::makePhoneCodeRows(
        W, *form, self,
        [weak] {
            auto screen = weak.lock();
            if (!screen) return;
            screen->imageIdentifyField_->setText("");
            screen->phoneIdentifyField_->setText("");
            screen->textFieldDidChange();
        },
        [weak] {
            if (auto screen = weak.lock()) screen->identifyButtonClicked();
        });
    phoneTextField_ = rows.phone;
    imageIdentifyField_ = rows.imageCode;
    phoneIdentifyField_ = rows.smsCode;
    passwordField_ = rows.password;
    imageIdentifyView_ = rows.captcha;
    sendIdentifyButton_ = rows.sendCode;

    submitButton_ = SignInFormKit::makeButton(gfx::Rect{15, 165 + 40 + 40, W - 30, 45}, "提交", 16);
    submitButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto screen = weak.lock()) screen->submitButtonClicked();
    });
    scrollView_->addSubview(submitButton_);

    const gfx::Rect submitFrame = submitButton_->frame();
    helpTextView_ = ui::TextView::create(
        gfx::Rect{15, submitFrame.origin.y + submitFrame.size.height + 20, W - 30, 40});
    helpTextView_->setBackgroundColor(gfx::Color::clearColor());
    helpTextView_->setTintColor(gfx::Color::fromRgb(0x0BABD1));
    helpTextView_->setTextColor(gfx::Color::fromRgb(0x828282));
    helpTextView_->setFont(typeset::Font::systemFont(12));
    helpTextView_->setEditable(false);
    helpTextView_->setScrollEnabled(false);
    helpTextView_->setTextContainerInset(gfx::EdgeInsets{});
    helpTextView_->setDataDetectorTypes(ui::kDataDetectorPhoneNumber);
    helpTextView_->setText("如果您不记得自己绑定的手机号,可以致电 " + serviceTelephone() + " 寻求客服帮助");
    scrollView_->addSubview(helpTextView_);

    textChangeToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kTextFieldTextDidChangeNotification, nullptr, [weak](const base::Notification&) {
            if (auto screen = weak.lock()) screen->textFieldDidChange();
        });
    QVTextKeyboardManager::defaultManager().addObserver(self);
}

void QVFindPassViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    if (scrollView_) scrollView_->setFrame(view()->bounds());
}

void QVFindPassViewController::_back() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

void QVFindPassViewController::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void QVFindPassViewController::textFieldDidChange() {
    if (!phoneTextField_) return;
    submitButton_->setEnabled(!phoneTextField_->text().empty() && !imageIdentifyField_->text().empty() &&
                              !phoneIdentifyField_->text().empty() && !passwordField_->text().empty());
    if (!timer_) updateSendIdentifyStatus();
}

void QVFindPassViewController::updateSendIdentifyStatus() {
    const bool enabled = !phoneTextField_->text().empty() && !imageIdentifyField_->text().empty();
    sendIdentifyButton_->setEnabled(enabled);
    sendIdentifyButton_->setTitle("获取短信验证码", enabled ? ui::ControlState::Normal : ui::ControlState::Disabled);
}

void QVFindPassViewController::identifyButtonClicked() {
    std::weak_ptr<ui::ProgressHUD> weakHud = ui::ProgressHUD::showHUDAddedTo(view(), true);
    if (phoneTextField_->text().empty() || imageIdentifyField_->text().empty()) {
        SignInFormKit::showText(weakHud.lock(), SignInFormKit::localized("请您检查手机号或者图片验证码"));
        return;
    }
    std::weak_ptr<QVFindPassViewController> weak =
        std::static_pointer_cast<QVFindPassViewController>(shared_from_this());
    HomeRequestManager::getFindPasswordByPhone(
        phoneTextField_->text(), imageIdentifyField_->text(),
        [weak, weakHud](std::int64_t seconds) {
            if (auto hud = weakHud.lock()) hud->hide(true);
            auto screen = weak.lock();
            if (!screen) return;
            screen->stopTimer();
            auto proxy = QVWeakProxy::proxyWithTarget(screen);
            screen->timer_ = base::Timer::scheduled(
                std::chrono::seconds(1), true,
                [proxy](base::Timer&) { proxy->forward(&QVFindPassViewController::onTimter); },
                base::RunLoopMode::Common);
            screen->currentTime_ = seconds;
            screen->sendIdentifyButton_->setTitle(SignInFormKit::countdownTitle(seconds), ui::ControlState::Disabled);
            screen->sendIdentifyButton_->setEnabled(false);
        },
        [weak, weakHud](const base::Error& error) {
            SignInFormKit::showText(weakHud.lock(), QVError::messageWithError(error).value_or(""));
            auto screen = weak.lock();
            if (!screen) return;
            screen->sendIdentifyButton_->setEnabled(true);
            if (codeForError(error) == "CAPTCHA_WRONG") screen->imageIdentifyView_->refreshImage();
        });
}

void QVFindPassViewController::onTimter() {
    currentTime_ -= 1;
    if (currentTime_ > 0) {
        sendIdentifyButton_->setTitle(SignInFormKit::countdownTitle(currentTime_), ui::ControlState::Disabled);
        return;
    }
    updateSendIdentifyStatus();
    stopTimer();
}

bool QVFindPassViewController::checkTextBeforeSubmit() {
    const std::string password = passwordField_->text();
    const std::size_t length = SignInFormKit::utf16Length(password);
    const char* failure = nullptr;
    if (phoneTextField_->text().empty())
        failure = "手机号格式有误,请重新输入";
    else if (imageIdentifyField_->text().empty())
        failure = "图片验证码有误,请重新输入";
    else if (phoneIdentifyField_->text().empty())
        failure = "请填写正确的短信验证码";
    else if (password.empty())
        failure = "请填写正确的密码";
    else if (length < 6 || length > 16)
        failure = "请输入6-16位字符作为密码";
    if (!failure) return true;
    auto hud = ui::ProgressHUD::showHUDAddedTo(view(), false);
    SignInFormKit::showText(hud, SignInFormKit::localized(failure));
    return false;
}

void QVFindPassViewController::submitButtonClicked() {
    view()->endEditing(true);
    if (!checkTextBeforeSubmit()) return;
    std::weak_ptr<ui::ProgressHUD> weakHud = ui::ProgressHUD::showHUDAddedTo(view(), true);
    std::weak_ptr<QVFindPassViewController> weak =
        std::static_pointer_cast<QVFindPassViewController>(shared_from_this());
    HomeRequestManager::sendFindPassWorld(
        phoneTextField_->text(), phoneIdentifyField_->text(), md5(passwordField_->text()),
        [weak, weakHud] {
            SignInFormKit::showText(weakHud.lock(), SignInFormKit::localized("修改密码成功"), 0.9);
            base::DispatchQueue::main().after(std::chrono::seconds(1), [weak] {
                if (auto screen = weak.lock()) screen->_back();
            });
        },
        [weakHud](const base::Error& error) {
            SignInFormKit::showText(weakHud.lock(), QVError::messageWithError(error).value_or(""));
        });
}

bool QVFindPassViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == phoneTextField_.get())
        imageIdentifyField_->becomeFirstResponder();
    else if (&field == imageIdentifyField_.get())
        phoneIdentifyField_->becomeFirstResponder();
    else if (&field == phoneIdentifyField_.get())
        passwordField_->becomeFirstResponder();
    else
        view()->endEditing(true);
    return true;
}

void QVFindPassViewController::textFieldDidBeginEditing(ui::TextField& field) {
    field.setBorderColor(gfx::Color::fromRgb(SignInFormKit::kFocusBorderColor));
}

void QVFindPassViewController::textFieldDidEndEditing(ui::TextField& field) {
    field.setBorderColor(gfx::Color::fromRgb(SignInFormKit::kFieldBorderColor));
}

void QVFindPassViewController::_tapContentView() {
    for (const auto& field : {passwordField_, phoneIdentifyField_, phoneTextField_, imageIdentifyField_}) {
        if (field->isFirstResponder()) {
            field->resignFirstResponder();
            return;
        }
    }
}

void QVFindPassViewController::keyboardChangedWithTransition(const QVTextKeyboardTransition& transition) {
    double bottom = 0;
    if (transition.toVisible)
        bottom = QVTextKeyboardManager::defaultManager().convertRect(transition.toFrame, scrollView_.get()).size.height;
    const gfx::EdgeInsets insets{0, 0, bottom, 0};
    scrollView_->setContentInset(insets);
    scrollView_->setScrollIndicatorInsets(insets);
}
