#pragma once

// The one object through which the app changes its root screen and opens
// screens from anywhere (rooms, user pages, web pages, the go-live flow, the
// recharge screen, a home tab). Reached as QVApp::sharedApp().navigator().
// Every operation is virtual: until the app shell installs the real one, this
// base logs each call and shows nothing. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class ActionSheet;
class AlertView;
class NavigationController;
class TabBarController;
class ViewController;
} // namespace ui

class QVAppNavigator {
public:
    QVAppNavigator();
    virtual ~QVAppNavigator();
    QVAppNavigator(const QVAppNavigator&) = delete;
    QVAppNavigator& operator=(const QVAppNavigator&) = delete;

    // The main tab bar while it is installed (the window's root holds it).
    std::shared_ptr<ui::TabBarController> homeTabBarController() const { return homeTabBarController_.lock(); }
    void setHomeTabBarController(const std::shared_ptr<ui::TabBarController>& controller);
    // The navigation controller of the tab the user is on.
    std::shared_ptr<ui::NavigationController> currentContentNav() const { return currentContentNav_.lock(); }
    void setCurrentContentNav(const std::shared_ptr<ui::NavigationController>& nav);
    // The login screen's navigation controller while it is installed.
    std::shared_ptr<ui::NavigationController> loginNavigationController() const {
        return loginNavigationController_.lock();
    }
    void setLoginNavigationController(const std::shared_ptr<ui::NavigationController>& nav);

    // Alerts and action sheets that screens register while they are open, so
    // an opened push can close them; screens add and remove their own.
    std::vector<std::shared_ptr<ui::AlertView>>& alertViewArray() { return alertViewArray_; }
    std::vector<std::shared_ptr<ui::ActionSheet>>& actionSheetArray() { return actionSheetArray_; }

    // Rooms. A cover is the URL of the room's cover image, when known.
    void navToRoomWithRoomID(const std::string& roomId);
    void navToRoomWithRoomID(const std::string& roomId, const std::optional<std::string>& cover);
    virtual void navToRoomWithRoomID(const std::string& roomId, const std::optional<std::string>& cover,
                                     bool jumpToUserPageIfNotShowing);
    void navToRoom(const std::string& roomId, std::int64_t type);
    virtual void navToRoom(const std::string& roomId, std::int64_t type, const std::optional<std::string>& cover);
    void navToRoomWithAnchorID(const std::string& anchorId);
    void navToRoomWithAnchorID(const std::string& anchorId, const std::optional<std::string>& cover);
    virtual void navToRoomWithAnchorID(const std::string& anchorId, const std::optional<std::string>& cover,
                                       bool jumpToUserPageIfNotShowing);

    // Pages.
    virtual void navToUserPage(const std::string& userId);
    // Type 0 is the in-app web screen.
    virtual void navToWebURL(const std::string& url, std::int64_t type);
    virtual void presentToWebURL(const std::string& url);
    virtual void navToViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated);

    // The go-live flow; `isDynamic` opens it for a fans-wall post.
    void navToPublisher();
    virtual void navToPublisher(bool isDynamic);
    virtual void jumpToRecharge();
    // The sign-in screen over what shows now (a room asks it for a signed-out
    // viewer); signing in there closes it and leaves the screens below.
    virtual void presentLoginScreen();
    // Index into the main tab bar: 0 follow, 1 Discover, 3 messages, 4 Me.
    virtual void switchToHomeTab(std::int64_t index);

private:
    std::weak_ptr<ui::TabBarController> homeTabBarController_;
    std::weak_ptr<ui::NavigationController> currentContentNav_;
    std::weak_ptr<ui::NavigationController> loginNavigationController_;
    std::vector<std::shared_ptr<ui::AlertView>> alertViewArray_;
    std::vector<std::shared_ptr<ui::ActionSheet>> actionSheetArray_;
};
