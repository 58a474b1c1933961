#include "app/LoginGuide/QVSignInVerificationViewController.h"

#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/QVError.h"
#include "app/Tools/Category/BarButtonItemQVAdd.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ControlQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Bundle.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"

namespace {

constexpr double kVerifyHudSeconds = 1.2;
constexpr double kVerifyMargin = 20;
constexpr double kVerifyCaptchaTop = 30;
constexpr gfx::Size kVerifyCaptchaSize{150, 50};
constexpr double kVerifyFieldHeight = 44;

std::string verifyText(std::string_view key) {
    return base::Bundle::main()->localizedString(key, "", "QuenVar");
}

void verifyHudShowsText(const std::shared_ptr<ui::ProgressHUD>& hud, std::string text) {
    if (!hud) return;
    hud->setMode(ui::ProgressHUDMode::Text);
    hud->setLabelText(std::move(text));
    hud->hide(true, kVerifyHudSeconds);
}

std::shared_ptr<ui::BarButtonItem> verifyBarItem(std::string_view imageKey, QVBarButtonBlock block) {
    auto item = ui::BarButtonItem::withImage(ImageResource::imageForKey(imageKey), ui::BarButtonItemStyle::Plain);
    setActionBlock(*item, std::move(block));
    return item;
}

}  // namespace

std::shared_ptr<QVSignInVerificationViewController> QVSignInVerificationViewController::initWithSignInParameters(
    const std::shared_ptr<const base::Dictionary>& parameters) {
    std::shared_ptr<const base::Dictionary> copied;
    if (parameters) copied = std::static_pointer_cast<const base::Dictionary>(parameters->copy());
    return std::make_shared<QVSignInVerificationViewController>(std::move(copied));
}

QVSignInVerificationViewController::QVSignInVerificationViewController(
    std::shared_ptr<const base::Dictionary> parameters)
    : parameters_(std::move(parameters)) {}

QVSignInVerificationViewController::~QVSignInVerificationViewController() = default;

void QVSignInVerificationViewController::loadView() {
    auto root = ui::View::create({0, 0, 375, 667});
    root->setBackgroundColor(gfx::Color::whiteColor());
    setView(root);
    // The prompt and the change button sit at the top: below the bar, not under it.
    setEdgesForExtendedLayout(0);
    const double width = root->bounds().width();

    auto hint = ui::Label::create({kVerifyMargin, 0, width - 2 * kVerifyMargin, kVerifyCaptchaTop});
    hint->setFont(typeset::Font::systemFont(13));
    hint->setTextColor(QVColorFromHex(0x828282));
    hint->setText(verifyText("请输入图中的验证码"));
    root->addSubview(hint);
    promptLabel_ = hint;

    auto picture = ui::ImageView::create();
    picture->setFrame({kVerifyMargin, kVerifyCaptchaTop, kVerifyCaptchaSize.width, kVerifyCaptchaSize.height});
    picture->setContentMode(ui::ContentMode::ScaleAspectFit);
    picture->setBackgroundColor(QVColorFromHex(0xF2F2F2));
    root->addSubview(picture);
    captchaView_ = picture;

    auto change = ui::Button::create(ui::ButtonType::Custom,
                                     {picture->frame().maxX() + 10, kVerifyCaptchaTop, 80, kVerifyCaptchaSize.height});
    change->setTitle(verifyText("换一换"));
    change->setTitleColor(QVColorFromHex(0xFF6078));
    std::weak_ptr<QVSignInVerificationViewController> weak =
        std::static_pointer_cast<QVSignInVerificationViewController>(self());
    addBlockForControlEvents(*change, ui::ControlEvent::TouchUpInside, [weak](const base::ObjectPtr& sender) {
        if (auto screen = weak.lock()) screen->_clickedChangeButton(sender);
    });
    root->addSubview(change);
    changeButton_ = change;

    const double fieldTop = picture->frame().maxY() + kVerifyMargin;
    auto field = ui::TextField::create({kVerifyMargin, fieldTop, width - 2 * kVerifyMargin, kVerifyFieldHeight});
    field->setBorderStyle(ui::TextBorderStyle::Line);
    field->setPlaceholder(verifyText("验证码"));
    field->setKeyboardType(ui::KeyboardType::ASCIICapable);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    field->setFont(typeset::Font::systemFont(16));
    field->setDelegate(std::static_pointer_cast<QVSignInVerificationViewController>(self()));
    root->addSubview(field);
    captchaTextField_ = field;
}

void QVSignInVerificationViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(verifyText("输入验证码"));
    std::weak_ptr<QVSignInVerificationViewController> weak =
        std::static_pointer_cast<QVSignInVerificationViewController>(self());
    navigationItem()->setLeftBarButtonItem(verifyBarItem("login_navi_back_btn", [weak](const base::ObjectPtr& sender) {
        if (auto screen = weak.lock()) screen->_clickedBackButton(sender);
    }));
    navigationItem()->setRightBarButtonItem(verifyBarItem("login_done", [weak](const base::ObjectPtr& sender) {
        if (auto screen = weak.lock()) screen->_clickedDoneButton(sender);
    }));
    _loadCaptcha(true);
}

void QVSignInVerificationViewController::_loadCaptcha(bool showsProgress) {
    std::shared_ptr<ui::ProgressHUD> hud;
    if (showsProgress) {
        hud = ui::ProgressHUD::showHUDAddedTo(view(), true);
        hud->setLabelText(verifyText("正在获取验证码..."));
    }
    std::weak_ptr<ui::ProgressHUD> weakHud = hud;
    std::weak_ptr<QVSignInVerificationViewController> weak =
        std::static_pointer_cast<QVSignInVerificationViewController>(self());
    // A quiet reload has no HUD of its own: a failure gets one then.
    auto failed = [weak, weakHud, showsProgress] {
        auto shownHud = weakHud.lock();
        auto screen = weak.lock();
        if (!shownHud && !showsProgress && screen && screen->isViewLoaded())
            shownHud = ui::ProgressHUD::showHUDAddedTo(screen->view(), true);
        verifyHudShowsText(shownHud, verifyText("获取失败，点击\"换一换\"重试。"));
    };
    HomeRequestManager::getCaptcha(
        [weak, weakHud, failed](const std::shared_ptr<gfx::Image>& image) {
            // A reply that is no picture is a failed fetch.
            if (!image) return failed();
            if (auto shownHud = weakHud.lock()) shownHud->hide(true);
            auto screen = weak.lock();
            if (!screen) return;
            if (auto picture = screen->captchaView()) picture->setImage(image);
        },
        [failed](const base::Error&) { failed(); });
}

void QVSignInVerificationViewController::_clickedChangeButton(const base::ObjectPtr&) { _loadCaptcha(true); }

void QVSignInVerificationViewController::_clickedDoneButton(const base::ObjectPtr&) {
    auto field = captchaTextField();
    if (field && field->isFirstResponder()) field->resignFirstResponder();
    auto hud = ui::ProgressHUD::showHUDAddedTo(view(), true);
    const std::string captcha = field ? field->text() : std::string();
    if (captcha.empty()) {
        verifyHudShowsText(hud, verifyText("验证码不能为空!"));
        return;
    }
    auto parameters = base::MutableDictionary::make();
    if (parameters_) parameters->addEntriesFromDictionary(*parameters_);
    parameters->setObjectForKey(base::String::make(captcha), "captcha");
    std::weak_ptr<ui::ProgressHUD> weakHud = hud;
    std::weak_ptr<QVSignInVerificationViewController> weak =
        std::static_pointer_cast<QVSignInVerificationViewController>(self());
    QVLoginManagerV3::defaultManager().logInWithPlatform(
        kQVLoginPlatformQuenVar, parameters->immutableCopy(), weak,
        [weak, weakHud](const std::shared_ptr<QVLoginManagerLoginResult>& result,
                        const std::optional<base::Error>& error) {
            auto shownHud = weakHud.lock();
            if (!result || error) {
                auto message = error ? QVError::messageWithError(*error) : std::nullopt;
                verifyHudShowsText(shownHud, message.value_or(""));
                // The server spends a captcha on every try it checks: the
                // next try needs a new picture and a new text.
                auto screen = weak.lock();
                if (!screen) return;
                if (auto field = screen->captchaTextField()) field->setText("");
                screen->_loadCaptcha(false);
                return;
            }
            if (shownHud) shownHud->hide(true);
            auto screen = weak.lock();
            if (screen && screen->signInSuccessBlock_) screen->signInSuccessBlock_(result);
        });
}

void QVSignInVerificationViewController::_clickedBackButton(const base::ObjectPtr&) {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

bool QVSignInVerificationViewController::textFieldShouldReturn(ui::TextField&) {
    _clickedDoneButton(nullptr);
    return true;
}
