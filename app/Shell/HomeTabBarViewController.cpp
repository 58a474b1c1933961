#include "app/Shell/HomeTabBarViewController.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/BaseViewController.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Shell/QVBarTint.h"
#include "app/Shell/QVHomeViewControllerDelegate.h"
#include "app/Shell/RootNavigationViewController.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Badge.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Toolbar.h"

namespace {
// Where the badges sit on a tab button's first subview of width w.
gfx::Point homeTabBadgeOrigin(const ui::View& anchor, double y) { return {(anchor.bounds().size.width + 21) / 2, y}; }
} // namespace

HomeTabBarViewController::HomeTabBarViewController() = default;

HomeTabBarViewController::~HomeTabBarViewController() { spdlog::info("HomeTabBarViewController->dealloc"); }

std::shared_ptr<HomeTabBarViewController> HomeTabBarViewController::create() {
    return std::make_shared<HomeTabBarViewController>();
}

std::shared_ptr<QVHomeViewControllerDelegate> HomeTabBarViewController::homeDelegate() const {
    return homeDelegate_.lock();
}

void HomeTabBarViewController::setHomeDelegate(const std::shared_ptr<QVHomeViewControllerDelegate>& delegate) {
    homeDelegate_ = delegate;
    setDelegate(std::static_pointer_cast<ui::TabBarControllerDelegate>(delegate));
}

double HomeTabBarViewController::minOpacityForValue(double value) { return qvBarTintMinOpacityForValue(value); }
double HomeTabBarViewController::convertValue(double value, double opacity) {
    return qvBarTintConvertValue(value, opacity);
}

void HomeTabBarViewController::setBarTintColorWithRed(double red, double green, double blue, double alpha) {
    tabBar()->setBarTintColor(gfx::Color(red, green, blue, alpha));
}

void HomeTabBarViewController::loadView() {
    ui::TabBarController::loadView();
    view()->setBackgroundColor(gfx::Color::fromRgb(kTabBarBackgroundRgb));
    const auto tint = qvBarTintFor(gfx::Color::fromRgb(kTabBarTargetRgb));
    setBarTintColorWithRed(tint.color.red, tint.color.green, tint.color.blue, tint.color.alpha);

    disc_ = ui::Toolbar::create();
    disc_->setBarTintColor(tint.color);
    disc_->setClipsToBounds(true);
    startLiveButton_ = ui::Button::create(ui::ButtonType::Custom);
    startLiveButton_->setBackgroundColor(gfx::Color::fromRgb(kStartLiveButtonRgb));
    startLiveButton_->setImage(ImageResource::QVImageNamed("TabBar_add"));
    startLiveButton_->setContentMode(ui::ContentMode::Center);
    startLiveButton_->setClipsToBounds(true);
    std::weak_ptr<HomeTabBarViewController> weakSelf =
        std::static_pointer_cast<HomeTabBarViewController>(shared_from_this());
    startLiveButton_->addHandler(ui::ControlEvent::TouchUpInside, [weakSelf](ui::Control&) {
        if (auto self = weakSelf.lock()) self->startLiveButtonClicked();
    });
    disc_->addSubview(startLiveButton_);
    tabBar()->addSubview(disc_);
    layoutDisc();
}

void HomeTabBarViewController::layoutDisc() {
    if (!disc_) return;
    const auto barSize = tabBar()->bounds().size;
    const double barHeight = barSize.height > 0 ? barSize.height : ui::TabBar::kHeight;
    const double side = barHeight + 4;
    disc_->setFrame({(barSize.width - side) / 2, -4, side, side});
    disc_->setCornerRadius(side / 2);
    const double buttonSide = barHeight - 4;
    startLiveButton_->setFrame({(side - buttonSide) / 2, (side - buttonSide) / 2, buttonSide, buttonSide});
    startLiveButton_->setCornerRadius(buttonSide / 2);
    tabBar()->bringSubviewToFront(disc_);
}

void HomeTabBarViewController::viewDidLayoutSubviews() {
    ui::TabBarController::viewDidLayoutSubviews();
    layoutDisc();
}

void HomeTabBarViewController::viewDidLoad() {
    ui::TabBarController::viewDidLoad();
    std::weak_ptr<HomeTabBarViewController> weakSelf =
        std::static_pointer_cast<HomeTabBarViewController>(shared_from_this());
    auto& center = base::NotificationCenter::defaultCenter();
    unreadObserver_ = center.addObserver(kMessageCenterTotalUnReadRemindNotification, nullptr,
                                         [weakSelf](const base::Notification& n) {
                                             if (auto self = weakSelf.lock()) self->setMessageCenterBadgeValue(n);
                                         });
    newPostObserver_ = center.addObserver(kMQTTEventNewDynamicPublishedNotification, nullptr,
                                          [weakSelf](const base::Notification& n) {
                                              if (auto self = weakSelf.lock()) self->setDynamicBadgeLightValue(n);
                                          });
    QVAppPersistence::getInstance().didRegisterMessageCenterRemindNotification();
}

void HomeTabBarViewController::viewWillAppear(bool animated) {
    ui::TabBarController::viewWillAppear(animated);
    if (auto d = homeDelegate()) d->homeViewControllerViewWillAppear(*this, animated);
}

void HomeTabBarViewController::viewDidAppear(bool animated) {
    ui::TabBarController::viewDidAppear(animated);
    if (auto d = homeDelegate()) d->homeViewControllerViewDidAppear(*this, animated);
    auto firstSubviewOf = [](const std::shared_ptr<ui::Control>& button) -> std::shared_ptr<ui::View> {
        if (!button || button->subviews().empty()) return nullptr;
        return button->subviews().front();
    };
    dynamicBadgeView_ = firstSubviewOf(getTabBarButton(0));
    messageCenterBadgeView_ = firstSubviewOf(getTabBarButton(3));
}

void HomeTabBarViewController::viewWillDisappear(bool animated) {
    ui::TabBarController::viewWillDisappear(animated);
    if (auto d = homeDelegate()) d->homeViewControllerViewWillDisappear(*this, animated);
}

void HomeTabBarViewController::viewDidDisappear(bool animated) {
    ui::TabBarController::viewDidDisappear(animated);
    if (auto d = homeDelegate()) d->homeViewControllerViewDidDisappear(*this, animated);
}

std::shared_ptr<ui::Control> HomeTabBarViewController::getTabBarButton(std::size_t index) {
    const auto& bar = tabBar();
    if (index >= bar->items().size()) return nullptr;
    std::vector<std::shared_ptr<ui::Control>> controls;
    for (const auto& sub : bar->subviews())
        if (auto control = std::dynamic_pointer_cast<ui::Control>(sub)) controls.push_back(std::move(control));
    std::stable_sort(controls.begin(), controls.end(),
                     [](const auto& a, const auto& b) { return a->frame().origin.x < b->frame().origin.x; });
    return index < controls.size() ? controls[index] : nullptr;
}

void HomeTabBarViewController::startLiveButtonClicked() {
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToPublisher();
}

void HomeTabBarViewController::renderItem(const std::shared_ptr<ui::TabBarItem>& item, std::shared_ptr<gfx::Image> image,
                                          std::shared_ptr<gfx::Image> selectImage) {
    if (!item) return;
    auto font = typeset::Font::systemFont(10);
    item->setTitleTextAttributes({font, gfx::Color(1, 1, 1, 0.5)}, ui::ControlState::Normal);
    item->setTitleTextAttributes({font, gfx::Color::whiteColor()}, ui::ControlState::Selected);
    item->setImage(std::move(image));
    item->setSelectedImage(std::move(selectImage));
}

void HomeTabBarViewController::setMessageCenterBadgeValue(const base::Notification& notification) {
    if (!notification.userInfo || !messageCenterBadgeView_) return;
    const auto& info = *notification.userInfo;
    const bool light = boolForKey(info, "hasLightRemind");
    const auto count = integerForKey(info, "remindCount");
    auto& anchor = *messageCenterBadgeView_;
    const auto origin = homeTabBadgeOrigin(anchor, -5);
    if (count >= 1)
        ui::showBadgeNumber(anchor, static_cast<int>(std::min<std::int64_t>(count, 1000000)), origin);
    else if (light)
        ui::showBadgeDot(anchor, origin);
    else
        ui::clearBadge(anchor);
}

void HomeTabBarViewController::setDynamicBadgeLightValue(const base::Notification& notification) {
    if (!dynamicBadgeView_) return;
    auto number = QVNumberFromValue(notification.object);
    auto& anchor = *dynamicBadgeView_;
    if (number && number->longLongValue() >= 1)
        ui::showBadgeDot(anchor, homeTabBadgeOrigin(anchor, 0));
    else
        ui::clearBadge(anchor);
}

void HomeTabBarViewController::_dissmissViewController(const std::shared_ptr<ui::ViewController>& controller) {
    if (!controller) return;
    if (auto presented = controller->presentedViewController()) _dissmissViewController(presented);
    if (auto presenter = controller->presentingViewController()) presenter->dismissViewController(false);
}

void HomeTabBarViewController::recoveryInitialization() {
    _dissmissViewController(presentedViewController());
    auto blank = std::make_shared<BaseViewController>();
    blank->tabBarItem()->setEnabled(false);
    setViewControllers({RootNavigationViewController::navigationViewControllerWithRoot(blank)});
}

ui::InterfaceOrientationMask HomeTabBarViewController::supportedInterfaceOrientations() const {
    auto navigator = QVApp::sharedApp().navigator();
    auto nav = navigator ? navigator->currentContentNav() : nullptr;
    auto top = nav ? nav->topViewController() : nullptr;
    return top ? top->supportedInterfaceOrientations() : ui::OrientationMask::Portrait;
}

bool HomeTabBarViewController::shouldAutorotate() const {
    auto navigator = QVApp::sharedApp().navigator();
    auto nav = navigator ? navigator->currentContentNav() : nullptr;
    auto top = nav ? nav->topViewController() : nullptr;
    return top ? top->shouldAutorotate() : true;
}
