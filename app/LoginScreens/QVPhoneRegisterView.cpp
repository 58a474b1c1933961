#include "app/LoginScreens/QVPhoneRegisterView.h"

#include "app/LoginScreens/SignInFormKit.h"
#include "app/LoginScreens/SignInPhoneCodeForm.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/NotificationCenter.h"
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

QVPhoneRegisterView::~QVPhoneRegisterView() = default;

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

    codeForm_->build(
        W, *content, self,
        [weak] {
            if (auto form = weak.lock()) form->textFieldDidChange();
        },
        [weak] {
            if (auto form = weak.lock()) form->identifyButtonClicked();
        });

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

void QVPhoneRegisterView::textFieldDidChange() {
    submitButton_->setEnabled(codeForm_->allFilled() && checkBoxButton_->selected());
    codeForm_->fieldsChanged();
}

void QVPhoneRegisterView::updateSendIdentifyStatus() {
    codeForm_->updateSendIdentifyStatus();
}

void QVPhoneRegisterView::checkboxClick() {
    checkBoxButton_->setSelected(!checkBoxButton_->selected());
    submitButton_->setEnabled(checkBoxButton_->selected());
    textFieldDidChange();
}

void QVPhoneRegisterView::identifyButtonClicked() {
    auto self = std::static_pointer_cast<QVPhoneRegisterView>(shared_from_this());
    if (!codeForm_->canAskForCode()) {
        showTimedHUD(self, true, SignInFormKit::localized("请您检查手机号或者图片验证码"));
        return;
    }
    codeForm_->askForCode(&HomeRequestManager::getRegisterByPhone, ui::ProgressHUD::showHUDAddedTo(self, true));
}

void QVPhoneRegisterView::onTimter() {
    codeForm_->onTimter();
}

bool QVPhoneRegisterView::checkTextBeforeRegister() {
    const char* failure = codeForm_->entryProblem();
    if (!failure && !checkBoxButton_->selected()) failure = "请同意服务条款和隐私条款";
    if (!failure) return true;
    showTimedHUD(std::static_pointer_cast<ui::View>(shared_from_this()), true, failure);
    return false;
}

void QVPhoneRegisterView::registerButtonClicked() {
    endEditing(true);
    if (!checkTextBeforeRegister() || !submitBlock_) return;
    // The block may replace this form's owner; keep the copy it runs from alive.
    auto block = submitBlock_;
    block(*submitButton_, codeForm_->phone()->text(), codeForm_->password()->text(), codeForm_->smsCode()->text());
}

bool QVPhoneRegisterView::textFieldShouldReturn(ui::TextField& field) {
    if (!codeForm_->focusNext(field)) endEditing(true);
    return true;
}

void QVPhoneRegisterView::textFieldDidBeginEditing(ui::TextField& field) {
    SignInPhoneCodeForm::showFocus(field, true);
}

void QVPhoneRegisterView::textFieldDidEndEditing(ui::TextField& field) {
    SignInPhoneCodeForm::showFocus(field, false);
}

void QVPhoneRegisterView::_tapContentView() {
    codeForm_->resignFocusedField();
}

void QVPhoneRegisterView::keyboardChangedWithTransition(const QVTextKeyboardTransition& transition) {
    const gfx::EdgeInsets insets = SignInPhoneCodeForm::keyboardInsets(transition, this);
    setContentInset(insets);
    setScrollIndicatorInsets(insets);
}
