#include "app/LoginScreens/QVSignUpViewController.h"

#include "app/BaseUI/RootNavigationHook.h"
#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/LoginGuide/QVLoginUtility.h"
#include "app/LoginScreens/QVPerfectInfoViewController.h"
#include "app/LoginScreens/QVPhoneRegisterView.h"
#include "app/LoginScreens/SignInFormKit.h"
#include "app/NetWork/QVError.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/Web/WebViewController.h"
#include "platform/base/Bundle.h"
#include "platform/base/ClassRegistration.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"

QV_REGISTER_CLASS(QVSignUpViewController, QV_METHOD(_back))

std::string QVSignUpViewController::termsPageURL() {
    // Scheme, host and port of the API base, then the page's path.
    auto config = QVApp::sharedApp().config();
    const std::string api = config ? config->getApiUrl() : AppConfig().getApiUrl();
    const auto schemeEnd = api.find("://");
    const auto hostEnd = schemeEnd == std::string::npos ? std::string::npos : api.find('/', schemeEnd + 3);
    return (hostEnd == std::string::npos ? api : api.substr(0, hostEnd)) + "/user/agreement/m";
}

QVSignUpViewController::QVSignUpViewController() = default;

void QVSignUpViewController::loadView() {
    auto root = ui::View::create(ui::Screen::main().bounds());
    root->setBackgroundColor(gfx::Color::whiteColor());
    setView(root);
    // The form starts below the bar, so the keyboard's insets leave its top at 0.
    setEdgesForExtendedLayout(0);
    auto self = std::static_pointer_cast<QVSignUpViewController>(shared_from_this());
    std::weak_ptr<QVSignUpViewController> weak = self;
    setTitle(base::Bundle::main()->localizedString("Sign up", "", "QuenVar"));
    navigationItem()->setLeftBarButtonItems({QVLoginUtility::loginBackItemTarget(self, "_back")});
    const gfx::Size size = root->bounds().size;
    auto form = QVPhoneRegisterView::create(
        gfx::Rect{0, 0, size.width, size.height},
        [weak] {
            if (auto screen = weak.lock()) screen->_openTerms();
        },
        [weak](ui::Button&, const std::string& phone, const std::string& password, const std::string& smsCode) {
            auto screen = weak.lock();
            if (!screen) return;
            screen->view()->endEditing(true);
            screen->_signUpWithPhoneNumber(phone, password, smsCode);
        });
    form->setRoomId(std::nullopt);
    form->setScrollIndicatorInsets(form->contentInset());
    root->addSubview(form);
    form_ = form;
}

void QVSignUpViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    if (auto form = form_.lock()) form->setFrame(view()->bounds());
}

void QVSignUpViewController::_openTerms() {
    auto web = WebViewController::initWithURLString(termsPageURL());
    web->setIspresented(true);
    if (auto nav = navigationController()) nav->presentViewController(makeRootNavigationController(web), true);
}

void QVSignUpViewController::_signUpWithPhoneNumber(const std::string& phone, const std::string& password,
                                                    const std::string& smsCode) {
    std::weak_ptr<ui::ProgressHUD> weakHud = ui::ProgressHUD::showHUDAddedTo(view(), true);
    std::weak_ptr<QVSignUpViewController> weak = std::static_pointer_cast<QVSignUpViewController>(shared_from_this());
    QVLoginManagerV3::defaultManager().signUpWithPhoneNumber(
        phone, password, smsCode,
        [weak, weakHud](const std::shared_ptr<QVLoginManagerLoginResult>&, const std::optional<base::Error>& error) {
            if (error) {
                SignInFormKit::showText(weakHud.lock(), QVError::messageWithError(*error).value_or(""));
                return;
            }
            if (auto hud = weakHud.lock()) hud->hide(true);
            auto screen = weak.lock();
            if (!screen) return;
            if (auto nav = screen->navigationController())
                nav->pushViewController(std::make_shared<QVPerfectInfoViewController>(), true);
        });
}

void QVSignUpViewController::_back() {
    if (auto nav = navigationController()) nav->popViewController(true);
}
