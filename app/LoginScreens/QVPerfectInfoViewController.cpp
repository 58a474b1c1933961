#include "app/LoginScreens/QVPerfectInfoViewController.h"

#include <string>

#include "app/BaseUI/RootNavigationHook.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerViewController.h"
#include "app/LoginGuide/QVLoginUtility.h"
#include "app/LoginScreens/SignInFormKit.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/QVError.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"

QV_REGISTER_CLASS(QVPerfectInfoViewController, QV_METHOD(_back))

namespace {

// Spaces and tabs at both ends only (line breaks stay).
std::string perfectInfoTrimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::shared_ptr<ui::Button> perfectInfoGenderButton(const gfx::Rect& frame, const std::string& title) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(gfx::Color::fromRgb(0x828282), ui::ControlState::Normal);
    button->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Selected);
    button->titleLabel()->setFont(typeset::Font::systemFont(15));
    button->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color::fromRgb(0xF1F1F1)), ui::ControlState::Normal);
    button->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color::fromRgb(SignInFormKit::kButtonColor)),
                               ui::ControlState::Selected);
    button->setCornerRadius(4);
    button->setClipsToBounds(true);
    return button;
}

}  // namespace

QVPerfectInfoViewController::QVPerfectInfoViewController() = default;

void QVPerfectInfoViewController::loadView() {
    const gfx::Rect screen = ui::Screen::main().bounds();
    const double W = screen.size.width;
    auto root = ui::View::create(screen);
    root->setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    setView(root);
    setTitle("完善资料");
    std::weak_ptr<QVPerfectInfoViewController> weak =
        std::static_pointer_cast<QVPerfectInfoViewController>(shared_from_this());

    auto avatar = ui::ImageView::create(ImageResource::imageForKey("default_head"));
    avatar->setFrame(gfx::Rect{(W - 80) / 2, 94, 80, 80});
    avatar->setCornerRadius(40);
    avatar->setClipsToBounds(true);
    avatar->setBackgroundColor(gfx::Color::fromRgb(0xCCCCCC));
    avatar->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addHandler([weak](ui::GestureRecognizer&) {
        if (auto screen = weak.lock()) screen->clickedAvatarView();
    });
    avatar->addGestureRecognizer(tap);
    root->addSubview(avatar);
    avatarView_ = avatar;

    auto field = SignInFormKit::makeField(gfx::Rect{15, 200, W - 30, 40}, "昵称", ui::KeyboardType::Default,
                                          ui::ReturnKeyType::Done, nullptr);
    root->addSubview(field);
    nickname_ = field;

    auto male = perfectInfoGenderButton(gfx::Rect{15, 260, (W - 40) / 2, 40}, "男");
    male->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto screen = weak.lock()) screen->clickedMaleButton();
    });
    root->addSubview(male);
    maleButton_ = male;
    auto female = perfectInfoGenderButton(gfx::Rect{25 + (W - 40) / 2, 260, (W - 40) / 2, 40}, "女");
    female->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto screen = weak.lock()) screen->clickedFemaleButton();
    });
    root->addSubview(female);
    femaleButton_ = female;

    auto submit = SignInFormKit::makeButton(gfx::Rect{15, 330, W - 30, 45}, "完成", 16);
    submit->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto screen = weak.lock()) screen->clickedSubmitButton();
    });
    root->addSubview(submit);
    submitButton_ = submit;
}

void QVPerfectInfoViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItems({QVLoginUtility::loginBackItemTarget(shared_from_this(), "_back")});
}

void QVPerfectInfoViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    std::weak_ptr<QVPerfectInfoViewController> weak =
        std::static_pointer_cast<QVPerfectInfoViewController>(shared_from_this());
    textChangeToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kTextFieldTextDidChangeNotification, nullptr, [weak](const base::Notification&) {
            if (auto screen = weak.lock()) screen->_piTextDidChange();
        });
}

void QVPerfectInfoViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    textChangeToken_.remove();
}

void QVPerfectInfoViewController::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    ui::ViewController::touchesEnded(touches, event);
    if (auto field = nickname(); field && field->isFirstResponder()) field->resignFirstResponder();
}

void QVPerfectInfoViewController::_piTextDidChange() {
    auto field = nickname();
    if (auto submit = submitButton(); field && submit) submit->setEnabled(!field->text().empty());
}

void QVPerfectInfoViewController::avatarSaved(const std::shared_ptr<gfx::Image>& image) {
    if (auto avatar = avatarView()) avatar->setImage(image);
}

void QVPerfectInfoViewController::clickedMaleButton() {
    if (auto male = maleButton()) male->setSelected(true);
    if (auto female = femaleButton()) female->setSelected(false);
    _setGender(kGenderMale);
}

void QVPerfectInfoViewController::clickedFemaleButton() {
    if (auto female = femaleButton()) female->setSelected(true);
    if (auto male = maleButton()) male->setSelected(false);
    _setGender(kGenderFemale);
}

void QVPerfectInfoViewController::_setGender(int gender) {
    std::weak_ptr<ui::ProgressHUD> weakHud = ui::ProgressHUD::showHUDAddedTo(view(), true);
    HomeRequestManager::sendSetGender(
        gender,
        [weakHud] {
            if (auto hud = weakHud.lock()) hud->hide(true);
        },
        [weakHud](const base::Error& error) {
            SignInFormKit::showText(weakHud.lock(), QVError::messageWithError(error).value_or(""));
        });
}

void QVPerfectInfoViewController::clickedSubmitButton() {
    auto field = nickname();
    if (!field) return;
    if (field->isFirstResponder()) field->resignFirstResponder();
    const std::string text = field->text();
    const std::string trimmed = perfectInfoTrimmed(text);
    auto hud = ui::ProgressHUD::showHUDAddedTo(view(), true);
    if (containsEmoji(text)) {
        SignInFormKit::showText(hud, SignInFormKit::localized("昵称不能包含表情符号"));
        return;
    }
    if (trimmed.empty()) {
        SignInFormKit::showText(hud, SignInFormKit::localized("昵称不能为空"));
        return;
    }
    std::weak_ptr<ui::ProgressHUD> weakHud = hud;
    HomeRequestManager::sendChangeName(
        trimmed,
        [weakHud] {
            if (auto shown = weakHud.lock()) shown->hide(true);
            base::NotificationCenter::defaultCenter().postOnMainThread(std::string(QVAddInformationCompletionNotification));
        },
        [weakHud](const base::Error& error) {
            SignInFormKit::showText(weakHud.lock(), QVError::messageWithError(error).value_or(""));
        });
}

void QVPerfectInfoViewController::_back() {
    base::NotificationCenter::defaultCenter().postOnMainThread(std::string(QVAddInformationCompletionNotification));
}

void QVPerfectInfoViewController::clickedAvatarView() {
    // The picker uploads and confirms by itself; the picture comes back only
    // after a successful upload.
    auto picker = QVImagePickerViewController::create();
    std::weak_ptr<QVPerfectInfoViewController> weak = std::static_pointer_cast<QVPerfectInfoViewController>(self());
    picker->setSaveBlock([weak](const std::shared_ptr<gfx::Image>& image) {
        if (auto screen = weak.lock()) screen->avatarSaved(image);
    });
    presentViewController(makeRootNavigationController(picker), true);
}
