#pragma once

// The navigator the app runs with: it installs the tab bar or the login
// screen as the window's root, swaps them on sign-in, sign-up and sign-out,
// opens a room the installation was shared from, answers tab changes, and
// opens rooms (after their show status), user pages, web pages, the recharge
// screen and the go-live flow, closing every other room first. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/QVCore/QVAppNavigator.h"
#include "app/Shell/QVHomeViewControllerDelegate.h"
#include "platform/base/ObserverToken.h"

namespace base {
class Dictionary;
}
namespace ui {
class ProgressHUD;
class View;
class Window;
}
class HomeTabBarViewController;
class RMRoomViewController;

class QVAppShellNavigator : public QVAppNavigator,
                            public QVHomeViewControllerDelegate,
                            public std::enable_shared_from_this<QVAppShellNavigator> {
public:
    static constexpr const char* kShareBindingCountKey = "com.korvu.quenvar.cms.shareBindingCountKey";

    // Makes the login screen with the navigator as its delegate. Wired by the
    // start-up to the sign-in screens; by default a blank screen titled "登录".
    using LoginScreenFactory =
        std::function<std::shared_ptr<ui::ViewController>(const std::shared_ptr<QVAppShellNavigator>& navigator)>;
    static void setLoginScreenFactory(LoginScreenFactory factory);

    // Registers for the sign-out notification.
    static std::shared_ptr<QVAppShellNavigator> create();
    QVAppShellNavigator();
    ~QVAppShellNavigator() override;

    // The window whose root it changes (default: the app's window).
    void setWindow(const std::shared_ptr<ui::Window>& window) { window_ = window; }
    std::shared_ptr<ui::Window> window() const;

    // Chooses the first root; true.
    bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<base::Dictionary>& options);
    void openDefaultMainViewController();
    void openLoginViewController();
    // The login screen's delegate calls.
    void loginViewControllerDidFinishingSignIn(ui::ViewController& login);
    void loginViewControllerDidFinishingSignUp(ui::ViewController& login);

    std::shared_ptr<HomeTabBarViewController> homeTabBar() const;

    // Tab bar delegate.
    void didSelectViewController(ui::TabBarController& tabBar, ui::ViewController& selected) override;
    void homeViewControllerViewDidAppear(HomeTabBarViewController&, bool) override {}

    void switchToHomeTab(std::int64_t index) override;
    // Closes the open rooms but `keep`, then runs `completion`.
    void _destoryAllRoomControllersWithout(const std::shared_ptr<RMRoomViewController>& keep,
                                           std::function<void()> completion);

    using QVAppNavigator::navToRoom;
    using QVAppNavigator::navToRoomWithAnchorID;
    using QVAppNavigator::navToRoomWithRoomID;
    void navToRoomWithRoomID(const std::string& roomId, const std::optional<std::string>& cover,
                             bool jumpToUserPageIfNotShowing) override;
    void navToRoom(const std::string& roomId, std::int64_t type, const std::optional<std::string>& cover) override;
    void navToRoomWithAnchorID(const std::string& anchorId, const std::optional<std::string>& cover,
                               bool jumpToUserPageIfNotShowing) override;
    void navToUserPage(const std::string& userId) override;
    void navToWebURL(const std::string& url, std::int64_t type) override;
    void presentToWebURL(const std::string& url) override;
    void navToViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated) override;
    using QVAppNavigator::navToPublisher;
    // `isDynamic` is the stream type (1) of a fans-wall post.
    void navToPublisher(bool isDynamic) override;
    void jumpToRecharge() override;
    void presentLoginScreen() override;

    // A 1 s text HUD on `view` (80 points up on short screens).
    void showMessage(const std::string& text, const std::shared_ptr<ui::View>& view);
    std::shared_ptr<ui::NavigationController> _currentTopNavController() const;
    // Shows a touch-blocking HUD over the first window at once; the result hides it.
    std::function<void()> _fullScreenHUDForNav();

    // Kept for old callers; they do nothing.
    void turnToLoginGuide() {}
    void turnRegister() {}
    void tencentLogin() {}
    void weChatLogin() {}
    void webLogin() {}

private:
    void requestShareBinding();
    // The sign-in screen presented over a screen (not the root one).
    std::weak_ptr<ui::NavigationController> presentedLogin_;
    void installRoot(const std::shared_ptr<ui::ViewController>& root);

    std::weak_ptr<ui::Window> window_;
    base::ObserverToken signOutObserver_;
};
