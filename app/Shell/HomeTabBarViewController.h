#pragma once

// The main screen: five tabs under a tab bar tinted 241828 through the bar
// tint arithmetic, a disc over the middle slot with the go-live button, the
// unread badge on the message-box tab and the new-post dot on the follow tab.
// Main thread only.

#include <cstddef>
#include <memory>

#include "platform/base/ObserverToken.h"
#include "platform/gfx/Color.h"
#include "platform/ui/TabBarController.h"

namespace base {
struct Notification;
}
namespace gfx {
class Image;
}
namespace ui {
class Button;
class Control;
class TabBarItem;
class Toolbar;
class View;
}
class QVHomeViewControllerDelegate;

inline constexpr const char* kMessageCenterTotalUnReadRemindNotification = "MessageCenterTotalUnReadRemindNotification";
inline constexpr const char* kMQTTEventNewDynamicPublishedNotification = "MQTTEventNewDynamicPublishedNotification";

class HomeTabBarViewController : public ui::TabBarController {
public:
    static constexpr std::uint32_t kTabBarBackgroundRgb = 0xF0F0F0;
    static constexpr std::uint32_t kTabBarTargetRgb = 0x241828;
    static constexpr std::uint32_t kStartLiveButtonRgb = 0xA7A3A9;

    HomeTabBarViewController();
    ~HomeTabBarViewController() override;
    static std::shared_ptr<HomeTabBarViewController> create();

    const std::shared_ptr<ui::View>& messageCenterBadgeView() const { return messageCenterBadgeView_; }
    const std::shared_ptr<ui::View>& dynamicBadgeView() const { return dynamicBadgeView_; }
    const std::shared_ptr<ui::Button>& startLiveButton() const { return startLiveButton_; }
    const std::shared_ptr<ui::Toolbar>& startLiveDisc() const { return disc_; }

    std::shared_ptr<QVHomeViewControllerDelegate> homeDelegate() const;
    void setHomeDelegate(const std::shared_ptr<QVHomeViewControllerDelegate>& delegate);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The tab bar's control at that position from the left, or null.
    std::shared_ptr<ui::Control> getTabBarButton(std::size_t index);
    void startLiveButtonClicked();
    void setBarTintColorWithRed(double red, double green, double blue, double alpha);
    static double minOpacityForValue(double value);
    static double convertValue(double value, double opacity);
    // Title in the system font of 10, white at 0.5 (normal) and opaque (selected).
    void renderItem(const std::shared_ptr<ui::TabBarItem>& item, std::shared_ptr<gfx::Image> image,
                    std::shared_ptr<gfx::Image> selectImage);

    void setMessageCenterBadgeValue(const base::Notification& notification);
    void setDynamicBadgeLightValue(const base::Notification& notification);
    // Gives up the tab screens (before the login screen replaces the tab bar).
    void recoveryInitialization();
    void _dissmissViewController(const std::shared_ptr<ui::ViewController>& controller);

    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override;

private:
    void layoutDisc();

    std::shared_ptr<ui::View> messageCenterBadgeView_;
    std::shared_ptr<ui::View> dynamicBadgeView_;
    std::shared_ptr<ui::Button> startLiveButton_;
    std::shared_ptr<ui::Toolbar> disc_;
    std::weak_ptr<QVHomeViewControllerDelegate> homeDelegate_;
    base::ObserverToken unreadObserver_;
    base::ObserverToken newPostObserver_;
};
