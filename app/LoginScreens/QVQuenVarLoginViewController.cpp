#include "app/LoginScreens/QVQuenVarLoginViewController.h"

#include "app/LoginGuide/QVLoginHistory.h"
#include "app/LoginGuide/QVLoginHistoryItem.h"
#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/LoginGuide/QVLoginUtility.h"
#include "app/LoginGuide/QVSignInVerificationViewController.h"
#include "app/LoginScreens/QVFindPassViewController.h"
#include "app/LoginScreens/QVSignUpViewController.h"
#include "app/LoginGuide/QVTPPWeChat.h"
#include "app/LoginScreens/SignInButtonRow.h"
#include "app/LoginScreens/SignInFormKit.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVError.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

QV_REGISTER_CLASS(QVQuenVarLoginViewController, QV_METHOD(_back), QV_METHOD(_signUp),
                  QV_METHOD(_clickedWeixinButton), QV_METHOD(_clickQQButton), QV_METHOD(_clickedSinaWeiboButton))

QVQuenVarLoginViewController::QVQuenVarLoginViewController() = default;

QVQuenVarLoginViewController::~QVQuenVarLoginViewController() = default;

void QVQuenVarLoginViewController::loadView() {
    // The screen's own layout: picture, two fields, the login button, the
    // recovery link and the outside-platform row.
    const gfx::Rect screen = ui::Screen::main().bounds();
    const double W = screen.size.width;
    auto self = std::static_pointer_cast<QVQuenVarLoginViewController>(shared_from_this());
    std::weak_ptr<QVQuenVarLoginViewController> weak = self;
    auto root = ui::View::create(screen);
    root->setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addHandler([weak](ui::GestureRecognizer&) {
        if (auto screen = weak.lock()) screen->_clickedBackgroundView();
    });
    root->addGestureRecognizer(tap);
    setView(root);

    auto avatar = ui::ImageView::create(ImageResource::imageForKey("default_head"));
    avatar->setFrame(gfx::Rect{(W - 70) / 2, 84, 70, 70});
    avatar->setCornerRadius(35);
    avatar->setClipsToBounds(true);
    root->addSubview(avatar);
    avatarView_ = avatar;

    std::shared_ptr<ui::TextFieldDelegate> delegate = self;
    auto account = SignInFormKit::makeField(gfx::Rect{15, 174, W - 30, 40}, "手机号/账号", ui::KeyboardType::Default,
                                            ui::ReturnKeyType::Next, delegate);
    auto password = SignInFormKit::makeField(gfx::Rect{15, 224, W - 30, 40}, "密码", ui::KeyboardType::Default,
                                             ui::ReturnKeyType::Go, delegate);
    password->setSecureTextEntry(true);
    root->addSubview(account);
    root->addSubview(password);
    accountTextField_ = account;
    passTextField_ = password;

    auto login = SignInFormKit::makeButton(gfx::Rect{15, 284, W - 30, 45}, "登录", 16);
    login->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto screen = weak.lock()) screen->_clickedLoginButton();
    });
    root->addSubview(login);
    loginButton_ = login;

    auto findPass = ui::Button::create(ui::ButtonType::Custom, gfx::Rect{W - 15 - 100, 339, 100, 20});
    findPass->setTitle("忘记密码?", ui::ControlState::Normal);
    findPass->setTitleColor(gfx::Color::fromRgb(0x828282), ui::ControlState::Normal);
    findPass->titleLabel()->setFont(typeset::Font::systemFont(13));
    findPass->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    findPass->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto screen = weak.lock()) screen->_clickedFindPassButton();
    });
    root->addSubview(findPass);

    auto tool = ui::View::create(gfx::Rect{0, screen.size.height - 100, W, 40});
    auto wechat = QVLoginUtility::loginWechatButtonWithTarget(self, "_clickedWeixinButton");
    auto qq = QVLoginUtility::loginTencentQQButtonWithTarget(self, "_clickQQButton");
    auto weibo = QVLoginUtility::loginSinaWeiboButtonWithTarget(self, "_clickedSinaWeiboButton");
    for (const auto& button : {wechat, qq, weibo}) tool->addSubview(button);
    root->addSubview(tool);
    toolView_ = tool;
    wechatButton_ = wechat;
    qqButton_ = qq;
    sinaWeiboButton_ = weibo;
}

void QVQuenVarLoginViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto self = shared_from_this();
    navigationItem()->setLeftBarButtonItems({QVLoginUtility::loginBackItemTarget(self, "_back")});
    navigationItem()->setRightBarButtonItems({QVLoginUtility::signUpBackItemTarget(self, "_signUp")});
    std::weak_ptr<QVQuenVarLoginViewController> weak =
        std::static_pointer_cast<QVQuenVarLoginViewController>(self);
    textChangeToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kTextFieldTextDidChangeNotification, nullptr, [weak](const base::Notification&) {
            if (auto screen = weak.lock()) screen->textFieldDidChange();
        });
    const auto& historys = QVLoginManagerV3::defaultManager().history().historys();
    if (historys && !historys->empty())
        historyItem_ = std::dynamic_pointer_cast<QVLoginAccounHistoryItem>(historys->back());
    const std::string accountText =
        historyItem_ && historyItem_->accountString ? historyItem_->accountString->utf8() : std::string();
    if (auto account = accountTextField()) account->setText(accountText);
    textFieldDidChange();
}

void QVQuenVarLoginViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) {
        nav->navigationBar()->setBackgroundImage(ImageResource::imageForKey("login_navigation_bg"));
        nav->navigationBar()->setShadowImage(ImageQVAdd::imageWithColor(gfx::Color::clearColor()));
    }
}

void QVQuenVarLoginViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    auto wechat = wechatButton();
    auto qq = qqButton();
    auto weibo = sinaWeiboButton();
    if (!wechat || !qq || !weibo) return;
    const bool wechatShown = QVTPPWeChat::isInstalled();
    wechat->setHidden(!wechatShown);
    weibo->setHidden(true);
    std::vector<std::shared_ptr<ui::Button>> shown;
    if (wechatShown) shown.push_back(wechat);
    shown.push_back(qq);
    SignInButtonRow::layout(shown, view()->bounds().size.width);
}

void QVQuenVarLoginViewController::textFieldDidChange() {
    auto account = accountTextField();
    auto password = passTextField();
    auto login = loginButton();
    if (account && password && login) login->setEnabled(!account->text().empty() && !password->text().empty());
}

void QVQuenVarLoginViewController::_clickedLoginButton() {
    auto account = accountTextField();
    auto password = passTextField();
    if (!account || !password) return;
    std::weak_ptr<ui::ProgressHUD> weakHud = ui::ProgressHUD::showHUDAddedTo(view(), true);
    if (account->text().empty() || password->text().empty()) {
        if (auto hud = weakHud.lock()) {
            hud->setLabelText("账号密码不能为空");
            hud->hide(true, SignInFormKit::kMessageSeconds);
        }
        return;
    }
    auto parameters = base::MutableDictionary::make();
    parameters->setObjectForKey(base::String::make(account->text()), "username");
    parameters->setObjectForKey(base::String::make(password->text()), "password");
    std::shared_ptr<const base::Dictionary> sent = parameters->immutableCopy();
    std::weak_ptr<QVQuenVarLoginViewController> weak =
        std::static_pointer_cast<QVQuenVarLoginViewController>(shared_from_this());
    QVLoginManagerV3::defaultManager().logInWithPlatform(
        kQVLoginPlatformQuenVar, sent, weak,
        [weak, weakHud, sent](const std::shared_ptr<QVLoginManagerLoginResult>&, const std::optional<base::Error>& error) {
            auto screen = weak.lock();
            if (error && codeForError(*error) == "CAPTCHA_INNEED") {
                if (auto hud = weakHud.lock()) hud->hide(true);
                if (screen) screen->_showSignInVerificationViewControllerWithParameters(sent);
                return;
            }
            if (error) {
                if (!screen) return;
                if (auto field = screen->passTextField()) field->setText("");
                if (auto login = screen->loginButton()) login->setEnabled(false);
                if (auto hud = weakHud.lock()) hud->hide(false);
                showTimedHUD(screen->view(), true, QVError::messageWithError(*error).value_or(""));
                return;
            }
            if (auto hud = weakHud.lock()) hud->hide(true);
            if (!screen) return;
            if (auto delegate = screen->delegate()) delegate->QVQuenVarLoginViewControllerDidFinishingSignIn(*screen);
        });
}

void QVQuenVarLoginViewController::_showSignInVerificationViewControllerWithParameters(
    const std::shared_ptr<const base::Dictionary>& parameters) {
    auto verification = QVSignInVerificationViewController::initWithSignInParameters(parameters);
    std::weak_ptr<QVQuenVarLoginViewController> weak =
        std::static_pointer_cast<QVQuenVarLoginViewController>(shared_from_this());
    verification->setSignInSuccessBlock([weak](const std::shared_ptr<QVLoginManagerLoginResult>&) {
        auto screen = weak.lock();
        if (!screen) return;
        if (auto delegate = screen->delegate()) delegate->QVQuenVarLoginViewControllerDidFinishingSignIn(*screen);
    });
    if (auto nav = navigationController()) nav->pushViewController(verification, true);
}

void QVQuenVarLoginViewController::_back() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

void QVQuenVarLoginViewController::_signUp() {
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<QVSignUpViewController>(), true);
}

void QVQuenVarLoginViewController::_clickedFindPassButton() {
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<QVFindPassViewController>(), true);
}

void QVQuenVarLoginViewController::_clickedBackgroundView() {
    auto account = accountTextField();
    auto password = passTextField();
    if (account && account->isFirstResponder())
        account->resignFirstResponder();
    else if (password && password->isFirstResponder())
        password->resignFirstResponder();
}

void QVQuenVarLoginViewController::_clickedWeixinButton() {
    auto delegate = this->delegate();
    auto button = wechatButton();
    if (delegate && button) delegate->QVQuenVarLoginViewControllerClickedWechatButton(*this, *button);
}

void QVQuenVarLoginViewController::_clickQQButton() {
    auto delegate = this->delegate();
    auto button = qqButton();
    if (delegate && button) delegate->QVQuenVarLoginViewControllerClickedTencentQQButton(*this, *button);
}

void QVQuenVarLoginViewController::_clickedSinaWeiboButton() {
    auto delegate = this->delegate();
    auto button = sinaWeiboButton();
    if (delegate && button) delegate->QVQuenVarLoginViewControllerClickedSinaWeiboButton(*this, *button);
}

bool QVQuenVarLoginViewController::textFieldShouldReturn(ui::TextField& field) {
    auto account = accountTextField();
    if (account && &field == account.get()) {
        if (auto password = passTextField()) password->becomeFirstResponder();
    } else {
        _clickedLoginButton();
    }
    return true;
}
