#pragma once

#include <memory>
#include <string>

#include "app/LoginScreens/QVLoginViewController.h"
#include "platform/base/ObserverToken.h"

namespace ui {
class NavigationController;
class Window;
}

// Stands in for the navigator on the sign-in road until the app shell takes
// it over: signed out, the login entry screen is the root of a plain
// navigation controller with this host as its delegate; a finished sign-in
// or sign-up shows a plain signed-in root titled with the nickname; a
// sign-out brings the login screen back.
class SignInRootHost : public QVLoginViewControllerDelegate, public std::enable_shared_from_this<SignInRootHost> {
public:
    static std::shared_ptr<SignInRootHost> install(const std::shared_ptr<ui::Window>& window);
    explicit SignInRootHost(std::weak_ptr<ui::Window> window);

    void showLogin();
    void showSignedIn();
    // The name the signed-in root shows: the profile's, else the current user's.
    static std::string currentNickname();

    const std::shared_ptr<ui::NavigationController>& root() const { return root_; }

    void loginViewControllerDidFinishingSignIn(QVLoginViewController& screen) override;
    void loginViewControllerDidFinishingSignUp(QVLoginViewController& screen) override;

private:
    std::weak_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> root_;
    base::ObserverToken signOutToken_;
};
