#include "app/LoginScreens/QVFindPassViewController.h"

#include <chrono>

#include "app/BaseUI/QVScrollView.h"
#include "app/LoginGuide/QVLoginUtility.h"
#include "app/LoginScreens/SignInFormKit.h"
#include "app/LoginScreens/SignInPhoneCodeForm.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/QVError.h"
#include "app/QVCore/AppConfig.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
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

std::string QVFindPassViewController::serviceTelephone() { return AppConfig::customerServiceTelephone(); }

QVFindPassViewController::QVFindPassViewController() = default;

QVFindPassViewController::~QVFindPassViewController() = default;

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

    codeForm_->build(
        W, *form, self,
        [weak] {
            if (auto screen = weak.lock()) screen->textFieldDidChange();
        },
        [weak] {
            if (auto screen = weak.lock()) screen->identifyButtonClicked();
        });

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

void QVFindPassViewController::textFieldDidChange() {
    if (!codeForm_->built()) return;
    submitButton_->setEnabled(codeForm_->allFilled());
    codeForm_->fieldsChanged();
}

void QVFindPassViewController::updateSendIdentifyStatus() {
    codeForm_->updateSendIdentifyStatus();
}

void QVFindPassViewController::identifyButtonClicked() {
    std::weak_ptr<ui::ProgressHUD> weakHud = ui::ProgressHUD::showHUDAddedTo(view(), true);
    if (!codeForm_->canAskForCode()) {
        SignInFormKit::showText(weakHud.lock(), SignInFormKit::localized("请您检查手机号或者图片验证码"));
        return;
    }
    codeForm_->askForCode(&HomeRequestManager::getFindPasswordByPhone, weakHud);
}

void QVFindPassViewController::onTimter() {
    codeForm_->onTimter();
}

bool QVFindPassViewController::checkTextBeforeSubmit() {
    const char* failure = codeForm_->entryProblem();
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
        codeForm_->phone()->text(), codeForm_->smsCode()->text(), md5(codeForm_->password()->text()),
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
    if (!codeForm_->focusNext(field)) view()->endEditing(true);
    return true;
}

void QVFindPassViewController::textFieldDidBeginEditing(ui::TextField& field) {
    SignInPhoneCodeForm::showFocus(field, true);
}

void QVFindPassViewController::textFieldDidEndEditing(ui::TextField& field) {
    SignInPhoneCodeForm::showFocus(field, false);
}

void QVFindPassViewController::_tapContentView() {
    codeForm_->resignFocusedField();
}

void QVFindPassViewController::keyboardChangedWithTransition(const QVTextKeyboardTransition& transition) {
    const gfx::EdgeInsets insets = SignInPhoneCodeForm::keyboardInsets(transition, scrollView_.get());
    scrollView_->setContentInset(insets);
    scrollView_->setScrollIndicatorInsets(insets);
}
