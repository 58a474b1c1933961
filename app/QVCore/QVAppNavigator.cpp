#include "app/QVCore/QVAppNavigator.h"

#include <spdlog/spdlog.h>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

QVAppNavigator::QVAppNavigator() = default;
QVAppNavigator::~QVAppNavigator() = default;

void QVAppNavigator::setHomeTabBarController(const std::shared_ptr<ui::TabBarController>& controller) {
    homeTabBarController_ = controller;
}

void QVAppNavigator::setCurrentContentNav(const std::shared_ptr<ui::NavigationController>& nav) {
    currentContentNav_ = nav;
}

void QVAppNavigator::setLoginNavigationController(const std::shared_ptr<ui::NavigationController>& nav) {
    loginNavigationController_ = nav;
}

void QVAppNavigator::navToRoomWithRoomID(const std::string& roomId) { navToRoomWithRoomID(roomId, std::nullopt, false); }

void QVAppNavigator::navToRoomWithRoomID(const std::string& roomId, const std::optional<std::string>& cover) {
    navToRoomWithRoomID(roomId, cover, false);
}

void QVAppNavigator::navToRoomWithRoomID(const std::string& roomId, const std::optional<std::string>&,
                                         bool jumpToUserPageIfNotShowing) {
    spdlog::info("navigator: room {} by id (jump to the user page if not live: {})", roomId,
                 jumpToUserPageIfNotShowing);
}

void QVAppNavigator::navToRoom(const std::string& roomId, std::int64_t type) { navToRoom(roomId, type, std::nullopt); }

void QVAppNavigator::navToRoom(const std::string& roomId, std::int64_t type, const std::optional<std::string>&) {
    spdlog::info("navigator: room {} of type {}", roomId, type);
}

void QVAppNavigator::navToRoomWithAnchorID(const std::string& anchorId) {
    navToRoomWithAnchorID(anchorId, std::nullopt, false);
}

void QVAppNavigator::navToRoomWithAnchorID(const std::string& anchorId, const std::optional<std::string>& cover) {
    navToRoomWithAnchorID(anchorId, cover, false);
}

void QVAppNavigator::navToRoomWithAnchorID(const std::string& anchorId, const std::optional<std::string>&,
                                           bool jumpToUserPageIfNotShowing) {
    spdlog::info("navigator: room of anchor {} (jump to the user page if not live: {})", anchorId,
                 jumpToUserPageIfNotShowing);
}

void QVAppNavigator::navToUserPage(const std::string& userId) { spdlog::info("navigator: user page {}", userId); }

// Web addresses may carry queries; only their presence is logged.
void QVAppNavigator::navToWebURL(const std::string&, std::int64_t type) {
    spdlog::info("navigator: web page of type {}", type);
}

void QVAppNavigator::presentToWebURL(const std::string&) { spdlog::info("navigator: web page presented"); }

void QVAppNavigator::navToViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated) {
    if (auto nav = currentContentNav(); nav && controller) {
        nav->pushViewController(controller, animated);
        return;
    }
    spdlog::info("navigator: no navigation stack to push a screen on");
}

void QVAppNavigator::navToPublisher() { navToPublisher(false); }

void QVAppNavigator::navToPublisher(bool isDynamic) { spdlog::info("navigator: go-live flow (post: {})", isDynamic); }

void QVAppNavigator::jumpToRecharge() { spdlog::info("navigator: recharge"); }

void QVAppNavigator::presentLoginScreen() { spdlog::info("navigator: sign-in screen"); }

void QVAppNavigator::switchToHomeTab(std::int64_t index) { spdlog::info("navigator: home tab {}", index); }
