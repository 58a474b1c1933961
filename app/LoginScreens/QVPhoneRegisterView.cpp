#include "app/LoginScreens/QVPhoneRegisterView.h"

#include <chrono>

#include "app/LoginGuide/QVImageIdentifyView.h"
#include "app/LoginScreens/SignInFormKit.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/QVError.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWeakProxy.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TapGestureRecognizer.h"

std::shared_ptr<QVPhoneRegisterView> QVPhoneRegisterView::create(const gfx::Rect& frame,
                                                                 std::function<void()> openURLBlock,
                                                                 SubmitBlock submitBlock) {
    auto form = std::make_shared<QVPhoneRegisterView>(frame);
    form->submitBlock_ = std::move(submitBlock);
    form->build(std::move(openURLBlock));
    return form;
}

QVPhoneRegisterView::QVPhoneRegisterView(const gfx::Rect& frame) : QVScrollView(frame) {}

QVPhoneRegisterView::~QVPhoneRegisterView() {
    if (timer_) timer_->invalidate();
}

void QVPhoneRegisterView::build(std::function<void()> openURLBlock) {
    auto self = std::static_pointer_cast<QVPhoneRegisterView>(shared_from_this());
    std::weak_ptr<QVPhoneRegisterView> weak = self;
    const double W = bounds().size.width;

    auto content = ui::View::create(gfx::Rect{0, 0, W, kContentHeight});
    content->setBackgroundColor(gfx::Color::whiteColor());
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addHandler([weak](ui::GestureRecognizer&) {
        if (auto form = weak.lock()) form->_tapContentView();
    });
    content->addGestureRecognizer(tap);
    addSubview(content);

    auto rows = SignInFormKit::makePhoneCodeRows(
        W, *content, self,
        [weak] {
            auto form = weak.lock();
            if (!form) return;
            form->imageIdentifyField_->setText("");
            form->phoneIdentifyField_->setText("");
            form->textFieldDidChange();
        },
        [weak] {
            if (auto form = weak.lock()) form->identifyButtonClicked();
        });
    phoneTextField_ = rows.phone;
    imageIdentifyField_ = rows.imageCode;
    phoneIdentifyField_ = rows.smsCode;
    passwordField_ = rows.password;
    imageIdentifyView_ = rows.captcha;
    sendIdentifyButton_ = rows.sendCode;

    const double rowY = 165 + 40 + 20;
    checkBoxButton_ = ui::Button::create(ui::ButtonType::Custom, gfx::Rect{15, rowY, 20, 20});
    checkBoxButton_->setExclusiveTouch(true);
    checkBoxButton_->setBackgroundColor(gfx::Color::clearColor());
    checkBoxButton_->setImage(ImageResource::imageForKey("checkbox_not_selected"), ui::ControlState::Normal);
    checkBoxButton_->setImage(ImageResource::imageForKey("checkbox_selected"), ui::ControlState::Selected);
    checkBoxButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto form = weak.lock()) form->checkboxClick();
    });
    content->addSubview(checkBoxButton_);

    registerDescLabel_ = ui::Label::create(gfx::Rect{15 + 20 + 10, rowY, 100, 20});
    registerDescLabel_->setText("我已阅读并接受");
    registerDescLabel_->setTextColor(gfx::Color::fromRgb(0x828282));
    registerDescLabel_->setFont(typeset::Font::systemFont(14));
    registerDescLabel_->setBackgroundColor(gfx::Color::clearColor());
    content->addSubview(registerDescLabel_);

    const double labelRight = 15 + 20 + 10 + 100;
    legalbutton_ = ui::Button::create(ui::ButtonType::Custom, gfx::Rect{labelRight, rowY, W - labelRight - 15, 20});
    legalbutton_->setBackgroundColor(gfx::Color::clearColor());
    legalbutton_->setTitle(" 服务条款和隐私条款", ui::ControlState::Normal);
    legalbutton_->setTitleColor(gfx::Color::fromRgb(0x1EABD1), ui::ControlState::Normal);
    legalbutton_->titleLabel()->setFont(typeset::Font::systemFont(14));
    legalbutton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    legalbutton_->addHandler(ui::ControlEvent::TouchUpInside, [openURLBlock = std::move(openURLBlock)](ui::Control&) {
        if (openURLBlock) openURLBlock();
    });
    content->addSubview(legalbutton_);

    submitButton_ = SignInFormKit::makeButton(gfx::Rect{15, 165 + 40 + 80, W - 30, 45}, "提交", 16);
    submitButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto form = weak.lock()) form->registerButtonClicked();
    });
    addSubview(submitButton_);

    setContentSize(gfx::Size{W, bounds().size.height + 1});
    setKeyboardDismissMode(ui::ScrollViewKeyboardDismissMode::Interactive);

    textChangeToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kTextFieldTextDidChangeNotification, nullptr, [weak](const base::Notification&) {
            if (auto form = weak.lock()) form->textFieldDidChange();
        });
    QVTextKeyboardManager::defaultManager().addObserver(self);
}

void QVPhoneRegisterView::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void QVPhoneRegisterView::textFieldDidChange() {
    submitButton_->setEnabled(!phoneTextField_->text().empty() && !imageIdentifyField_->text().empty() &&
                              !phoneIdentifyField_->text().empty() && !passwordField_->text().empty() &&
                              checkBoxButton_->selected());
    if (!timer_) updateSendIdentifyStatus();
}

void QVPhoneRegisterView::updateSendIdentifyStatus() {
    const bool enabled = !phoneTextField_->text().empty() && !imageIdentifyField_->text().empty();
    sendIdentifyButton_->setEnabled(enabled);
    sendIdentifyButton_->setTitle("获取短信验证码", enabled ? ui::ControlState::Normal : ui::ControlState::Disabled);
}

void QVPhoneRegisterView::checkboxClick() {
    checkBoxButton_->setSelected(!checkBoxButton_->selected());
    submitButton_->setEnabled(checkBoxButton_->selected());
    textFieldDidChange();
}

void QVPhoneRegisterView::identifyButtonClicked() {
    auto self = std::static_pointer_cast<QVPhoneRegisterView>(shared_from_this());
    if (phoneTextField_->text().empty() || imageIdentifyField_->text().empty()) {
        showTimedHUD(self, true, SignInFormKit::localized("请您检查手机号或者图片验证码"));
        return;
    }
    std::weak_ptr<ui::ProgressHUD> weakHud = ui::ProgressHUD::showHUDAddedTo(self, true);
    std::weak_ptr<QVPhoneRegisterView> weak = self;
    HomeRequestManager::getRegisterByPhone(
        phoneTextField_->text(), imageIdentifyField_->text(),
        [weak, weakHud](std::int64_t seconds) {
            if (auto hud = weakHud.lock()) hud->hide(true);
            auto form = weak.lock();
            if (!form) return;
            form->stopTimer();
            auto proxy = QVWeakProxy::proxyWithTarget(form);
            form->timer_ = base::Timer::scheduled(
                std::chrono::seconds(1), true,
                [proxy](base::Timer&) { proxy->forward(&QVPhoneRegisterView::onTimter); }, base::RunLoopMode::Common);
            form->currentTime_ = seconds;
            form->sendIdentifyButton_->setTitle(SignInFormKit::countdownTitle(seconds), ui::ControlState::Disabled);
            form->sendIdentifyButton_->setEnabled(false);
        },
        [weak, weakHud](const base::Error& error) {
            SignInFormKit::showText(weakHud.lock(), QVError::messageWithError(error).value_or(""));
            auto form = weak.lock();
            if (!form) return;
            form->sendIdentifyButton_->setEnabled(true);
            if (codeForError(error) == "CAPTCHA_WRONG") form->imageIdentifyView_->refreshImage();
        });
}

void QVPhoneRegisterView::onTimter() {
    const std::int64_t before = currentTime_;
    currentTime_ -= 1;
    if (before > 1) {
        sendIdentifyButton_->setTitle(SignInFormKit::countdownTitle(currentTime_), ui::ControlState::Disabled);
        return;
    }
    updateSendIdentifyStatus();
    stopTimer();
}

bool QVPhoneRegisterView::checkTextBeforeRegister() {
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
    else if (!checkBoxButton_->selected())
        failure = "请同意服务条款和隐私条款";
    if (!failure) return true;
    showTimedHUD(std::static_pointer_cast<ui::View>(shared_from_this()), true, failure);
    return false;
}

void QVPhoneRegisterView::registerButtonClicked() {
    endEditing(true);
    if (!checkTextBeforeRegister() || !submitBlock_) return;
    // The block may replace this form's owner; keep the copy it runs from alive.
    auto block = submitBlock_;
    block(*submitButton_, phoneTextField_->text(), passwordField_->text(), phoneIdentifyField_->text());
}

bool QVPhoneRegisterView::textFieldShouldReturn(ui::TextField& field) {
    if (&field == phoneTextField_.get())
        imageIdentifyField_->becomeFirstResponder();
    else if (&field == imageIdentifyField_.get())
        phoneIdentifyField_->becomeFirstResponder();
    else if (&field == phoneIdentifyField_.get())
        passwordField_->becomeFirstResponder();
    else
        endEditing(true);
    return true;
}

void QVPhoneRegisterView::textFieldDidBeginEditing(ui::TextField& field) {
    field.setBorderColor(gfx::Color::fromRgb(SignInFormKit::kFocusBorderColor));
}

void QVPhoneRegisterView::textFieldDidEndEditing(ui::TextField& field) {
    field.setBorderColor(gfx::Color::fromRgb(SignInFormKit::kFieldBorderColor));
}

void QVPhoneRegisterView::_tapContentView() {
    for (const auto& field : {passwordField_, phoneIdentifyField_, phoneTextField_, imageIdentifyField_}) {
        if (field->isFirstResponder()) {
            field->resignFirstResponder();
            return;
        }
    }
}

void QVPhoneRegisterView::keyboardChangedWithTransition(const QVTextKeyboardTransition& transition) {
    gfx::EdgeInsets insets;
    if (transition.toVisible)
        insets.bottom = QVTextKeyboardManager::defaultManager().convertRect(transition.toFrame, this).size.height;
    setContentInset(insets);
    setScrollIndicatorInsets(insets);
}
