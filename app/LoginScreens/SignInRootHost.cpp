#include "app/LoginScreens/SignInRootHost.h"

#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

std::shared_ptr<SignInRootHost> SignInRootHost::install(const std::shared_ptr<ui::Window>& window) {
    auto host = std::make_shared<SignInRootHost>(window);
    std::weak_ptr<SignInRootHost> weak = host;
    host->signOutToken_ = base::NotificationCenter::defaultCenter().addObserver(
        std::string(QVLoginSignOutCompletionNotification), nullptr, [weak](const base::Notification&) {
            if (auto live = weak.lock()) live->showLogin();
        });
    auto token = QVAccessToken::currentAccessToken();
    if (token && token->belongsToUser())
        host->showSignedIn();
    else
        host->showLogin();
    return host;
}

SignInRootHost::SignInRootHost(std::weak_ptr<ui::Window> window) : window_(std::move(window)) {}

void SignInRootHost::showLogin() {
    auto window = window_.lock();
    if (!window) return;
    auto login = std::make_shared<QVLoginViewController>();
    login->setDelegate(weak_from_this());
    root_ = ui::NavigationController::create(login);
    window->setRootViewController(root_);
}

std::string SignInRootHost::currentNickname() {
    if (auto profile = QVProfile::currentProfile(); profile && profile->username && !profile->username->utf8().empty())
        return profile->username->utf8();
    if (auto user = QVApp::sharedApp().currentUser(); user && user->userName()) return user->userName()->utf8();
    return {};
}

void SignInRootHost::showSignedIn() {
    auto window = window_.lock();
    if (!window) return;
    auto home = std::make_shared<ui::ViewController>();
    const std::string name = currentNickname();
    home->setTitle(name);
    const auto& view = home->view();
    view->setBackgroundColor(gfx::Color::whiteColor());
    auto label = ui::Label::create(gfx::Rect{0, view->bounds().size.height / 2 - 20, view->bounds().size.width, 40});
    label->setText(name);
    label->setFont(typeset::Font::systemFont(20));
    label->setTextAlignment(ui::TextAlignment::Center);
    view->addSubview(label);
    root_ = ui::NavigationController::create(home);
    window->setRootViewController(root_);
}

void SignInRootHost::loginViewControllerDidFinishingSignIn(QVLoginViewController&) { showSignedIn(); }

void SignInRootHost::loginViewControllerDidFinishingSignUp(QVLoginViewController&) { showSignedIn(); }
