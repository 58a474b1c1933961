#include "app/LoginScreens/QVBindTelViewController.h"

#include <chrono>

#include "app/BaseUI/QVScrollView.h"
#include "app/LoginGuide/RegisterTextField.h"
#include "app/LoginScreens/SignInFormKit.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/LUtility.h"
#include "app/Tools/QVWeakProxy.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"

QV_REGISTER_CLASS(QVBindTelViewController, QV_METHOD(onTimter))

namespace {

constexpr std::uint32_t kBindTelAccentColor = 0x0BABD1;

std::shared_ptr<RegisterTextField> bindTelField(const gfx::Rect& frame, const std::string& caption,
                                                const std::string& placeholder, double offsetHeight,
                                                const std::shared_ptr<ui::TextFieldDelegate>& delegate) {
    auto field = RegisterTextField::create(frame, caption, placeholder);
    field->setReturnKeyType(ui::ReturnKeyType::Next);
    field->setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    field->setOffsetHeight(offsetHeight);
    field->setFont(typeset::Font::systemFont(15));
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    field->setDelegate(delegate);
    return field;
}

}  // namespace

QVBindTelViewController::QVBindTelViewController() = default;

QVBindTelViewController::~QVBindTelViewController() {
    if (timer_) timer_->invalidate();
    if (contenView_) contenView_->setDelegate({});
}

void QVBindTelViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto self = std::static_pointer_cast<QVBindTelViewController>(shared_from_this());
    std::weak_ptr<QVBindTelViewController> weak = self;
    setTitle("绑定手机");
    view()->setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    const double W = view()->bounds().size.width;

    contenView_ = QVScrollView::create(gfx::Rect{0, 0, W, view()->bounds().size.height - 64});
    const gfx::EdgeInsets insets = LUtility::isHigherIOS7() ? gfx::EdgeInsets{64, 0, 0, 0} : gfx::EdgeInsets{0, 0, 44, 0};
    contenView_->setContentInset(insets);
    contenView_->setScrollIndicatorInsets(insets);
    // Scrolled to its top, so the panel starts below the bar.
    contenView_->setContentOffset(gfx::Point{0, -insets.top});
    contenView_->setShowsVerticalScrollIndicator(false);
    contenView_->setShowsHorizontalScrollIndicator(false);
    contenView_->setBackgroundColor(gfx::Color::clearColor());
    contenView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self));
    view()->addSubview(contenView_);

    auto panel = ui::View::create(gfx::Rect{0, 0, W, 140});
    panel->setBackgroundColor(gfx::Color::whiteColor());
    contenView_->addSubview(panel);

    std::shared_ptr<ui::TextFieldDelegate> delegate = self;
    phoneTextField_ = bindTelField(gfx::Rect{15, 20, W - 30, 40}, "手机号", "输入11位手机号", 0, delegate);
    identifyField_ = bindTelField(gfx::Rect{15, 80, W - 135, 40}, "验证码", "输入验证码", 60, delegate);
    panel->addSubview(phoneTextField_);
    panel->addSubview(identifyField_);

    sendIdentifyButton_ = ui::Button::create(ui::ButtonType::Custom, gfx::Rect{W - 110, 80, 95, 40});
    sendIdentifyButton_->setCornerRadius(4);
    sendIdentifyButton_->setClipsToBounds(true);
    sendIdentifyButton_->setBorderWidth(1);
    sendIdentifyButton_->setBorderColor(gfx::Color::fromRgb(kBindTelAccentColor));
    sendIdentifyButton_->setExclusiveTouch(true);
    sendIdentifyButton_->titleLabel()->setFont(typeset::Font::systemFont(15));
    sendIdentifyButton_->setTitle("发送验证码", ui::ControlState::Normal);
    sendIdentifyButton_->setTitleColor(gfx::Color::fromRgb(kBindTelAccentColor), ui::ControlState::Normal);
    sendIdentifyButton_->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Disabled);
    sendIdentifyButton_->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color::whiteColor()), ui::ControlState::Normal);
    sendIdentifyButton_->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color::fromRgb(0xD1D1D2)),
                                            ui::ControlState::Disabled);
    sendIdentifyButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto screen = weak.lock()) screen->identifyButtonClicked();
    });
    panel->addSubview(sendIdentifyButton_);

    auto line = ui::View::create(gfx::Rect{0, 140 - 0.5, W, 0.5});
    line->setBackgroundColor(gfx::Color::fromRgb(0xCCCCCC, 0.8));
    panel->addSubview(line);

    submitButton_ = ui::Button::create(ui::ButtonType::Custom, gfx::Rect{15, 140 + 15, W - 30, 45});
    submitButton_->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color::fromRgb(kBindTelAccentColor)),
                                      ui::ControlState::Normal);
    submitButton_->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color::fromRgb(0x6DCDE3)),
                                      ui::ControlState::Disabled);
    submitButton_->setCornerRadius(4);
    submitButton_->setClipsToBounds(true);
    submitButton_->setTitle("完成", ui::ControlState::Normal);
    submitButton_->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
    submitButton_->titleLabel()->setFont(typeset::Font::systemFont(15));
    submitButton_->setExclusiveTouch(true);
    submitButton_->setEnabled(false);
    submitButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto screen = weak.lock()) screen->submitButtonClicked();
    });
    contenView_->addSubview(submitButton_);
    contenView_->setContentSize(gfx::Size{W, contenView_->bounds().size.height + 1});

    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addHandler([weak](ui::GestureRecognizer&) {
        if (auto screen = weak.lock()) screen->tapGesture();
    });
    contenView_->addGestureRecognizer(tap);
    textChangeToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kTextFieldTextDidChangeNotification, nullptr, [weak](const base::Notification&) {
            if (auto screen = weak.lock()) screen->textFieldDidChange();
        });
}

void QVBindTelViewController::textFieldDidChange() {
    if (!submitButton_) return;
    submitButton_->setEnabled(!phoneTextField_->text().empty() && !identifyField_->text().empty());
}

void QVBindTelViewController::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void QVBindTelViewController::identifyButtonClicked() {
    if (phoneTextField_->text().empty()) {
        showTimedHUD(true, "可…可以给我你的真实电话么?");
        return;
    }
    telNumber_ = phoneTextField_->text();
    showChrysanthemumHUD(true);
    std::weak_ptr<QVBindTelViewController> weak = std::static_pointer_cast<QVBindTelViewController>(shared_from_this());
    HomeRequestManager::getBindPasswordByPhone(
        *telNumber_,
        [weak](std::int64_t seconds) {
            auto screen = weak.lock();
            if (!screen) return;
            screen->removeAllHUDViews(true);
            screen->stopTimer();
            auto proxy = QVWeakProxy::proxyWithTarget(screen);
            screen->timer_ = base::Timer::scheduled(
                std::chrono::seconds(1), true,
                [proxy](base::Timer&) { proxy->forward(&QVBindTelViewController::onTimter); }, base::RunLoopMode::Common);
            screen->currentTime_ = seconds;
            screen->sendIdentifyButton_->setTitle(SignInFormKit::countdownTitle(seconds), ui::ControlState::Normal);
            screen->sendIdentifyButton_->setTitle(SignInFormKit::countdownTitle(seconds), ui::ControlState::Disabled);
            screen->sendIdentifyButton_->setEnabled(false);
            screen->sendIdentifyButton_->setBorderColor(gfx::Color::whiteColor());
        },
        [weak](const base::Error& error) {
            auto screen = weak.lock();
            if (!screen) return;
            screen->removeAllHUDViews(true);
            screen->dealWithError(&error);
            screen->sendIdentifyButton_->setEnabled(true);
        });
}

void QVBindTelViewController::onTimter() {
    const std::int64_t before = currentTime_;
    currentTime_ -= 1;
    sendIdentifyButton_->setEnabled(true);
    if (before > 1) {
        const std::string title = SignInFormKit::countdownTitle(currentTime_);
        sendIdentifyButton_->setTitle(title, ui::ControlState::Normal);
        sendIdentifyButton_->setTitle(title, ui::ControlState::Disabled);
        sendIdentifyButton_->setEnabled(false);
        return;
    }
    sendIdentifyButton_->setTitle("发送验证码", ui::ControlState::Normal);
    sendIdentifyButton_->setTitle("发送验证码", ui::ControlState::Disabled);
    sendIdentifyButton_->setBorderColor(gfx::Color::fromRgb(kBindTelAccentColor));
    stopTimer();
}

bool QVBindTelViewController::checkTextBeforeSubmit() {
    if (phoneTextField_->text().empty()) {
        showTimedHUD(true, "可…可以给我你的真实电话么?");
        return false;
    }
    if (identifyField_->text().empty()) {
        showTimedHUD(true, "验证码不对，仔细看看呢？");
        return false;
    }
    return true;
}

void QVBindTelViewController::resignFirstResponderForAll() {
    if (phoneTextField_->isFirstResponder()) phoneTextField_->resignFirstResponder();
    if (identifyField_->isFirstResponder()) identifyField_->resignFirstResponder();
}

void QVBindTelViewController::submitButtonClicked() {
    resignFirstResponderForAll();
    if (!checkTextBeforeSubmit()) return;
    showChrysanthemumHUD(true);
    // The number bound is the one sent now, whatever a code was asked for.
    const std::string number = phoneTextField_->text();
    std::weak_ptr<QVBindTelViewController> weak = std::static_pointer_cast<QVBindTelViewController>(shared_from_this());
    HomeRequestManager::sendBindTelNumber(
        number, identifyField_->text(),
        [weak, number] {
            if (auto current = QVProfile::currentProfile()) {
                auto updated = std::dynamic_pointer_cast<QVProfile>(current->copy());
                if (updated) {
                    updated->phoneNumber = base::String::make(number);
                    QVProfile::setCurrentProfile(updated);
                }
            }
            auto screen = weak.lock();
            if (!screen) return;
            screen->telNumber_ = number;
            if (screen->commitBlock_) screen->commitBlock_(number);
            screen->removeAllHUDViews(true);
            screen->showTimedHUD(true, "绑定成功");
            base::DispatchQueue::main().after(std::chrono::seconds(1), [weak] {
                auto later = weak.lock();
                if (!later) return;
                if (auto nav = later->navigationController()) nav->popViewController(true);
            });
        },
        [weak](const base::Error& error) {
            auto screen = weak.lock();
            if (!screen) return;
            screen->removeAllHUDViews(true);
            screen->dealWithError(&error);
        });
}

bool QVBindTelViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == phoneTextField_.get()) identifyField_->becomeFirstResponder();
    return true;
}

void QVBindTelViewController::moveContentTopToZero(double seconds) {
    std::weak_ptr<QVScrollView> weakContent = contenView_;
    ui::View::animate(seconds, [weakContent] {
        auto content = weakContent.lock();
        if (!content) return;
        gfx::Rect frame = content->frame();
        frame.origin.y = 0;
        content->setFrame(frame);
    });
}

void QVBindTelViewController::tapGesture() {
    view()->endEditing(true);
    moveContentTopToZero(0.3);
}

void QVBindTelViewController::scrollViewDidScroll(ui::ScrollView&) {
    if (!contenView_ || contenView_->frame().origin.y == 0) return;
    moveContentTopToZero(0.2);
    view()->endEditing(true);
}
