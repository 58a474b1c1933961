#include "app/LoginScreens/QVLoginViewController.h"

#include <chrono>

#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/LoginGuide/QVLoginUtility.h"
#include "app/LoginScreens/QVPerfectInfoViewController.h"
#include "app/LoginScreens/QVSignUpViewController.h"
#include "app/LoginGuide/QVTPPWeChat.h"
#include "app/LoginScreens/SignInButtonRow.h"
#include "app/LoginScreens/SignInFormKit.h"
#include "app/NetWork/QVError.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVLabel.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Web/WebViewController.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"

QV_REGISTER_CLASS(QVLoginViewController, QV_METHOD(_clickedWechatButton), QV_METHOD(_clickedTencentQQButton),
                  QV_METHOD(_clickedSinaWeiboButton), QV_METHOD(_clickedQuenVarButton))

QVLoginViewController::QVLoginViewController() = default;

QVLoginViewController::~QVLoginViewController() = default;

void QVLoginViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto self = std::static_pointer_cast<QVLoginViewController>(shared_from_this());
    std::weak_ptr<QVLoginViewController> weak = self;
    const auto& root = view();

    auto background = ui::ImageView::create(ImageResource::imageForKey("login_main_bg"));
    background->setFrame(root->bounds());
    background->setContentMode(ui::ContentMode::ScaleAspectFill);
    root->addSubview(background);
    backgroundView_ = background;

    auto tool = ui::View::create();
    auto qq = QVLoginUtility::loginTencentQQButtonWithTarget(self, "_clickedTencentQQButton");
    auto weibo = QVLoginUtility::loginSinaWeiboButtonWithTarget(self, "_clickedSinaWeiboButton");
    auto wechat = QVLoginUtility::loginWechatButtonWithTarget(self, "_clickedWechatButton");
    auto own = QVLoginUtility::loginQuenVarButtonWithTarget(self, "_clickedQuenVarButton");
    for (const auto& button : {qq, weibo, wechat, own}) tool->addSubview(button);
    root->addSubview(tool);
    toolView_ = tool;
    tencentButton_ = qq;
    sinaWeiboButton_ = weibo;
    wechatButton_ = wechat;
    quenVarButton_ = own;

    auto heading = ui::Label::create();
    heading->setFont(typeset::Font::systemFont(15));
    heading->setTextColor(gfx::Color::whiteColor());
    heading->setTextAlignment(ui::TextAlignment::Center);
    heading->setText(SignInFormKit::localized("选择登录方式"));
    root->addSubview(heading);
    checkPlatformLabel_ = heading;

    auto agreement = QVLabel::create(gfx::Rect{0, 0, 250, 15});
    const gfx::Color dimWhite(1, 1, 1, 0.7);
    auto text = typeset::AttributedString::make(std::string_view(kAgreementText));
    const base::Range all{0, base::String::make(kAgreementText)->length()};
    const std::size_t linkLength = base::String::make(kAgreementLinkText)->length();
    const base::Range link{all.length - linkLength, linkLength};
    QVTextSetFont(*text, typeset::Font::systemFont(12), all);
    QVTextSetColor(*text, dimWhite, all);
    QVTextSetUnderlineStyle(*text, 1, link);
    QVTextSetUnderlineColor(*text, dimWhite, link);
    auto highlight = std::make_shared<QVTextHighlight>();
    highlight->setColor(gfx::Color::whiteColor());
    highlight->tapAction = [weak](ui::View*, const std::shared_ptr<typeset::AttributedString>&, base::Range, gfx::Rect) {
        if (auto screen = weak.lock()) screen->_openAgreement();
    };
    QVTextSetTextHighlight(*text, highlight, link);
    agreement->setAttributedText(text);
    agreement->setTextAlignment(1);
    root->addSubview(agreement);
    agreementLabel_ = agreement;

    completionToken_ = base::NotificationCenter::defaultCenter().addObserver(
        std::string(QVAddInformationCompletionNotification), nullptr, [weak](const base::Notification&) {
            if (auto screen = weak.lock()) screen->_addInformationCompletion();
        });
}

void QVLoginViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) {
        auto empty = ImageQVAdd::imageWithColor(gfx::Color::clearColor());
        nav->navigationBar()->setBackgroundImage(empty);
        nav->navigationBar()->setShadowImage(empty);
    }
}

void QVLoginViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const gfx::Size size = view()->bounds().size;
    auto tool = toolView();
    auto heading = checkPlatformLabel();
    auto agreement = agreementLabel();
    if (!tool || !heading || !agreement) return;
    tool->setFrame(gfx::Rect{0, size.height - 140, size.width, 40});
    heading->setFrame(gfx::Rect{0, tool->frame().origin.y - 42, size.width, 21});
    agreement->setFrame(gfx::Rect{(size.width - 250) / 2, tool->frame().origin.y + 40 + 25, 250, 15});
    _layoutButtons();
}

void QVLoginViewController::_layoutButtons() {
    auto wechat = wechatButton();
    auto qq = tencentButton();
    auto weibo = sinaWeiboButton();
    auto own = quenVarButton();
    if (!wechat || !qq || !weibo || !own) return;
    const bool wechatShown = QVTPPWeChat::isInstalled();
    wechat->setHidden(!wechatShown);
    weibo->setHidden(true);
    std::vector<std::shared_ptr<ui::Button>> shown;
    if (wechatShown) shown.push_back(wechat);
    shown.push_back(qq);
    shown.push_back(own);
    SignInButtonRow::layout(shown, view()->bounds().size.width);
}

void QVLoginViewController::_openAgreement() {
    auto web = WebViewController::initWithURLString(QVSignUpViewController::termsPageURL());
    std::weak_ptr<WebViewController> weakWeb = web;
    web->setGoBackBlock([weakWeb](BaseViewController&) {
        if (auto page = weakWeb.lock()) page->dismissViewController(true);
    });
    presentViewController(ui::NavigationController::create(web), true);
}

void QVLoginViewController::_clickedWechatButton() { _logInFromWechat(); }
void QVLoginViewController::_clickedTencentQQButton() { _logInFromTencentQQ(); }
void QVLoginViewController::_clickedSinaWeiboButton() { _logInFromSinaWeibo(); }
void QVLoginViewController::_logInFromWechat() { logInWithPlatform(kQVLoginPlatformWechat); }
void QVLoginViewController::_logInFromTencentQQ() { logInWithPlatform(kQVLoginPlatformTencentQQ); }
void QVLoginViewController::_logInFromSinaWeibo() { logInWithPlatform(kQVLoginPlatformSinaWeibo); }

void QVLoginViewController::logInWithPlatform(int platform) {
    std::weak_ptr<ui::ProgressHUD> weakHud = ui::ProgressHUD::showHUDAddedTo(view(), true);
    std::weak_ptr<QVLoginViewController> weak = std::static_pointer_cast<QVLoginViewController>(shared_from_this());
    QVLoginManagerV3::defaultManager().logInWithPlatform(
        platform, nullptr, weak,
        [weak, weakHud](const std::shared_ptr<QVLoginManagerLoginResult>&, const std::optional<base::Error>& error) {
            if (error) {
                SignInFormKit::showText(weakHud.lock(), QVError::messageWithError(*error).value_or(""));
                return;
            }
            if (auto hud = weakHud.lock()) hud->hide(true);
            if (auto screen = weak.lock()) screen->_signInSucceedAfter(0);
        });
}

void QVLoginViewController::_signInSucceedAfter(double seconds) {
    std::weak_ptr<QVLoginViewController> weak = std::static_pointer_cast<QVLoginViewController>(shared_from_this());
    base::DispatchQueue::main().after(
        std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(seconds)), [weak] {
            auto screen = weak.lock();
            if (!screen) return;
            if (auto delegate = screen->delegate()) delegate->loginViewControllerDidFinishingSignIn(*screen);
        });
}

void QVLoginViewController::_addInformationCompletion() {
    if (auto delegate = this->delegate()) delegate->loginViewControllerDidFinishingSignUp(*this);
}

void QVLoginViewController::_clickedQuenVarButton() {
    auto own = std::make_shared<QVQuenVarLoginViewController>();
    own->setDelegate(std::static_pointer_cast<QVLoginViewController>(shared_from_this()));
    if (auto nav = navigationController()) nav->pushViewController(own, true);
}

void QVLoginViewController::QVQuenVarLoginViewControllerDidFinishingSignIn(QVQuenVarLoginViewController&) {
    _signInSucceedAfter(0);
}

void QVLoginViewController::QVQuenVarLoginViewControllerClickedWechatButton(QVQuenVarLoginViewController&,
                                                                            ui::Button&) {
    if (auto nav = navigationController()) nav->popViewController(false);
    _logInFromWechat();
}

void QVLoginViewController::QVQuenVarLoginViewControllerClickedSinaWeiboButton(QVQuenVarLoginViewController&,
                                                                               ui::Button&) {
    if (auto nav = navigationController()) nav->popViewController(false);
    _logInFromSinaWeibo();
}

void QVLoginViewController::QVQuenVarLoginViewControllerClickedTencentQQButton(QVQuenVarLoginViewController&,
                                                                               ui::Button&) {
    if (auto nav = navigationController()) nav->popViewController(false);
    _logInFromTencentQQ();
}
