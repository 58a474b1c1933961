// The app shell against the stand-in: the first root and the swaps on
// sign-in and sign-out, the tab bar (look, badges, re-taps, analytics), the
// tab navigation, the share binding, and opening rooms, user pages and the
// go-live screen through the navigator.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <cmath>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/LoadErrorView.h"
#include "app/BaseUI/VUNRefreshTableHeaderView.h"
#include "app/Discover/DCCategoryPageView.h"
#include "app/Discover/QVDiscoverViewController.h"
#include "app/HomeSource/HomeBaseViewController.h"
#include "app/HomeSource/QVHomeFollowViewController.h"
#include "app/Me/QVMeHomeViewController.h"
#include "app/MessageBox/QVMsgBoxViewController.h"
#include "app/NetWork/MQTT/QVMQTTManager.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/PersonalPage/QVPersonalInfoView.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/QVCore/QVRouter.h"
#include "app/Room/Screens/RMRoomViewController.h"
#include "app/Room/Screens/GoLive/RMLivePreviewViewController.h"
#include "app/Room/Screens/RMMobileViewController.h"
#include "app/Shell/HomeTabBarViewController.h"
#include "app/Shell/QVAppShellNavigator.h"
#include "app/Shell/QVBarTint.h"
#include "app/Shell/QVHomeNavigationBar.h"
#include "app/Shell/RootNavigationViewController.h"
#include "app/Tools/Category/UIKitQVAdd.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Badge.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runUntil;

class ShellNavigatorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        session_ = std::make_unique<testing_support::StandInSession>(*standIn_);
        switches("{}");
        QVAnalytics::shared().resetForTesting();
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        navigator_ = QVAppShellNavigator::create();
        navigator_->setWindow(window_);
        QVApp::sharedApp().setNavigator(navigator_);
    }
    void TearDown() override {
        RMRoomViewController::destoryAllRoomWithout(nullptr);
        switches("{}");
        window_->setRootViewController(nullptr);
        window_->setHidden(true);
        QVApp::sharedApp().setNavigator(nullptr);
        navigator_.reset();
        session_.reset();
    }

    void switches(const std::string& json) {
        links_testing::linksPostJson(standIn_->baseUrl(), "__test/shell/switches", json);
    }
    void settle(base::Duration time = 1s) {
        for (auto t = base::Duration::zero(); t < time; t += 10ms) clock_.advance(10ms);
        window_->layoutTree();
    }
    // Signed in with the share binding already answered, on the tab bar.
    std::shared_ptr<HomeTabBarViewController> signedInTabBar(const char* userId = "10101", bool author = false) {
        session_->signInAs(userId, author);
        base::UserDefaults::standard().setInteger(1, QVAppShellNavigator::kShareBindingCountKey);
        navigator_->applicationDidFinishLaunchingWithOptions(nullptr);
        settle();
        return navigator_->homeTabBar();
    }
    // What the content or binding host was sent, oldest first.
    std::shared_ptr<base::Array> shellNavigatorHostRecords(const char* host) const {
        auto all = base::as<base::Dictionary>(session_->hook("__test/hosts/records"));
        return all ? all->objectForKeyAs<base::Array>(host) : nullptr;
    }
    std::size_t hudsOnWindow() const { return ui::ProgressHUD::allHUDsForView(*window_).size(); }
    std::shared_ptr<ui::NavigationController> currentNav() const { return navigator_->currentContentNav(); }
    static std::shared_ptr<ui::ViewController> rootOf(const std::shared_ptr<HomeTabBarViewController>& tabBar,
                                                      std::size_t index) {
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(tabBar->viewControllers()[index]);
        return nav ? nav->viewControllers().front() : nullptr;
    }
    // The first shown view of the tree that answers `match`.
    static std::shared_ptr<ui::View> findView(const std::shared_ptr<ui::View>& view,
                                              const std::function<bool(const ui::View&)>& match) {
        if (!view || view->hidden()) return nullptr;
        if (match(*view)) return view;
        for (const auto& child : view->subviews())
            if (auto found = findView(child, match)) return found;
        return nullptr;
    }
    std::shared_ptr<ui::ProgressHUD> messageHUD(const ui::View& view) const {
        auto huds = ui::ProgressHUD::allHUDsForView(view);
        return huds.empty() ? nullptr : huds.front();
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    base::ScopedVirtualClock clock_;
    std::unique_ptr<testing_support::StandInSession> session_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<QVAppShellNavigator> navigator_;
};

std::unique_ptr<testing_support::StandIn> ShellNavigatorTest::standIn_;

// ---- roots ---------------------------------------------------------------------

TEST_F(ShellNavigatorTest, FirstRootNeedsAUserIdLongerThanOneCharacter) {
    navigator_->applicationDidFinishLaunchingWithOptions(nullptr);
    EXPECT_EQ(window_->rootViewController(), navigator_->loginNavigationController());
    EXPECT_FALSE(navigator_->homeTabBar());

    QVAccessToken::setCurrentAccessToken(QVAccessToken::make("7", "QuenVarSignIn", "tokentoken", "secretsecret"), false);
    QVProfile::setCurrentProfile(QVProfile::initWithUserID("7"));
    navigator_->openLoginViewController();
    navigator_->applicationDidFinishLaunchingWithOptions(nullptr);
    EXPECT_EQ(window_->rootViewController(), navigator_->loginNavigationController());

    auto tabBar = signedInTabBar();
    ASSERT_TRUE(tabBar);
    EXPECT_EQ(window_->rootViewController(), tabBar);
    EXPECT_FALSE(navigator_->loginNavigationController());
    EXPECT_EQ(tabBar->selectedIndex(), 1u);
    EXPECT_EQ(currentNav(), tabBar->selectedViewController());
    const auto& tabs = tabBar->viewControllers();
    ASSERT_EQ(tabs.size(), 5u);
    auto rootOf = [&](std::size_t i) {
        return std::dynamic_pointer_cast<ui::NavigationController>(tabs[i])->viewControllers().front();
    };
    EXPECT_TRUE(std::dynamic_pointer_cast<QVHomeFollowViewController>(rootOf(0)));
    EXPECT_TRUE(std::dynamic_pointer_cast<QVDiscoverViewController>(rootOf(1)));
    EXPECT_TRUE(std::dynamic_pointer_cast<QVMsgBoxViewController>(rootOf(3)));
    EXPECT_TRUE(std::dynamic_pointer_cast<QVMeHomeViewController>(rootOf(4)));
    const char* titles[] = {"首页", "发现", "", "消息", "我"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(tabs[i]->tabBarItem()->title(), titles[i]) << i;
        EXPECT_EQ(tabs[i]->tabBarItem()->isEnabled(), i != 2) << i;
    }
}

TEST_F(ShellNavigatorTest, SignOutShowsTheLoginScreenAndFreesTheTabsSignInBuildsANewTabBar) {
    auto tabBar = signedInTabBar();
    ASSERT_TRUE(tabBar);
    std::weak_ptr<ui::ViewController> discover =
        std::dynamic_pointer_cast<ui::NavigationController>(tabBar->viewControllers()[1])->viewControllers().front();
    std::weak_ptr<HomeTabBarViewController> weakTabBar = tabBar;
    tabBar.reset();

    base::NotificationCenter::defaultCenter().post(std::string(QVAppPersistence::kSignOutNotification));
    settle();
    EXPECT_EQ(window_->rootViewController(), navigator_->loginNavigationController());
    EXPECT_TRUE(discover.expired());
    EXPECT_TRUE(weakTabBar.expired());

    auto login = navigator_->loginNavigationController()->viewControllers().front();
    navigator_->loginViewControllerDidFinishingSignIn(*login);
    auto fresh = navigator_->homeTabBar();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(window_->rootViewController(), fresh);
    EXPECT_EQ(fresh->selectedIndex(), 1u);
}

// Every road that drops rooms destroys them first, also rooms nothing but
// their stacks holds (a destructor cannot reach a room's own hooks).
TEST_F(ShellNavigatorTest, RoomsLeavingTheirStacksOrASignOutAreDestroyedFirst) {
    auto tabBar = signedInTabBar();
    ASSERT_TRUE(tabBar);
    struct Case {
        const char* road;
        std::function<void()> drop;
    };
    const Case cases[] = {
        {"tab switch", [&] { navigator_->switchToHomeTab(4); }},
        {"another room", [&] { navigator_->navToRoom("30001", 3); }},
        {"sign-out", [&] { base::NotificationCenter::defaultCenter().post(std::string(QVAppPersistence::kSignOutNotification)); }},
    };
    for (const auto& c : cases) {
        int destroyed = 0;
        std::vector<std::weak_ptr<RMRoomViewController>> rooms;
        for (const char* id : {"31", "32"}) {
            auto room = RMRoomViewController::controllerWithRoomID(id, 3);
            room->setDestroyHook([&destroyed](RMRoomViewController&) { ++destroyed; });
            currentNav()->pushViewController(room, false);
            rooms.push_back(room);
        }
        settle();
        c.drop();
        settle();
        EXPECT_EQ(destroyed, 2) << c.road;
        for (const auto& weak : rooms) EXPECT_TRUE(weak.expired()) << c.road;
    }
}

// ---- tab bar -------------------------------------------------------------------

TEST_F(ShellNavigatorTest, TintArithmeticOfTheTabBarColour) {
    const auto wanted = gfx::Color::fromRgb(HomeTabBarViewController::kTabBarTargetRgb);
    EXPECT_LT(qvBarTintConvertValue(24 / 255.0, 0.4), 0);  // the green would turn negative at 0.4
    const auto tint = qvBarTintFor(wanted);
    EXPECT_NEAR(tint.opacity, 0.794, 0.001);
    EXPECT_NEAR(tint.color.red, 0.052, 0.001);
    EXPECT_NEAR(tint.color.green, 0.0, 1e-9);
    EXPECT_NEAR(tint.color.blue, 0.069, 0.001);
    EXPECT_NEAR(HomeTabBarViewController::minOpacityForValue(24 / 255.0), tint.opacity, 1e-12);
}

TEST_F(ShellNavigatorTest, TabBarLookDiscAndButtons) {
    auto tabBar = signedInTabBar();
    ASSERT_TRUE(tabBar);
    EXPECT_EQ(tabBar->view()->backgroundColor(), gfx::Color::fromRgb(0xF0F0F0));
    const auto tint = qvBarTintFor(gfx::Color::fromRgb(0x241828));
    ASSERT_TRUE(tabBar->tabBar()->barTintColor());
    EXPECT_NEAR(tabBar->tabBar()->barTintColor()->red, tint.color.red, 1e-9);
    const auto disc = tabBar->startLiveDisc()->frame();
    const double barHeight = tabBar->tabBar()->bounds().size.height;
    EXPECT_DOUBLE_EQ(disc.origin.y, -4);
    EXPECT_DOUBLE_EQ(disc.size.height, barHeight + 4);
    EXPECT_NEAR(disc.origin.x + disc.size.width / 2, tabBar->tabBar()->bounds().size.width / 2, 1e-9);
    EXPECT_EQ(tabBar->startLiveButton()->backgroundColor(), gfx::Color::fromRgb(0xA7A3A9));
    EXPECT_DOUBLE_EQ(tabBar->startLiveButton()->frame().size.width, barHeight - 4);
    EXPECT_TRUE(tabBar->startLiveButton()->imageForState(ui::ControlState::Normal)) << "TabBar_add";
    for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(tabBar->getTabBarButton(i)) << i;
    EXPECT_FALSE(tabBar->getTabBarButton(5));
    EXPECT_LT(tabBar->getTabBarButton(0)->frame().origin.x, tabBar->getTabBarButton(1)->frame().origin.x);
}

TEST_F(ShellNavigatorTest, UnreadAndNewPostBadges) {
    auto tabBar = signedInTabBar();
    ASSERT_TRUE(tabBar && tabBar->messageCenterBadgeView() && tabBar->dynamicBadgeView());
    auto& center = base::NotificationCenter::defaultCenter();
    struct Case {
        const char* name;
        std::shared_ptr<base::Dictionary> info;
        std::optional<std::string> badge;  // "" for a dot, nothing for none
    };
    const Case cases[] = {
        {"count wins over the dot", base::Dictionary::make({{"remindCount", base::Number::make(12)},
                                                            {"hasLightRemind", base::Number::yes()}}),
         "12"},
        {"a light remind is a dot", base::Dictionary::make({{"remindCount", base::Number::make(0)},
                                                            {"hasLightRemind", base::Number::yes()}}),
         ""},
        {"a hundred", base::Dictionary::make({{"remindCount", base::Number::make(100)}}), "99+"},
        {"neither clears", base::Dictionary::make(), std::nullopt},
    };
    for (const auto& c : cases) {
        center.post(kMessageCenterTotalUnReadRemindNotification, nullptr, c.info);
        auto badge = ui::badgeOf(*tabBar->messageCenterBadgeView());
        EXPECT_EQ(badge ? std::optional<std::string>(badge->text()) : std::nullopt, c.badge) << c.name;
        if (badge) {
            EXPECT_DOUBLE_EQ(badge->frame().origin.y, -5) << c.name;
        }
    }
    center.post(kMQTTEventNewDynamicPublishedNotification, base::Number::make(3));
    auto dot = ui::badgeOf(*tabBar->dynamicBadgeView());
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->text(), "");
    EXPECT_DOUBLE_EQ(dot->frame().origin.x, (tabBar->dynamicBadgeView()->bounds().size.width + 21) / 2);
    center.post(kMQTTEventNewDynamicPublishedNotification, base::Number::make(0));
    EXPECT_FALSE(ui::badgeOf(*tabBar->dynamicBadgeView()));
}

// A new-post event published on the stand-in's broker puts the dot on the follow tab.
TEST_F(ShellNavigatorTest, NewPostEventFromTheBrokerDotsTheFollowTab) {
    auto tabBar = signedInTabBar();
    ASSERT_TRUE(tabBar && tabBar->dynamicBadgeView());
    int connections = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        std::string(QVMQTTConnectedNotification), nullptr, [&](const base::Notification&) { ++connections; });
    auto manager = QVMQTTManager::shareInstance();
    manager->startUp();
    ASSERT_TRUE(runUntil([&] { return connections >= 1; })) << standIn_->log();
    auto published = session_->hook("__test/broker/publish?topic=%2Fnews%2Fnotify&payload=" +
                                        base::percentEncode(R"({"type": 27, "e": 12})"),
                                    0);
    ASSERT_TRUE(published);
    ASSERT_TRUE(runUntil([&] { return ui::badgeOf(*tabBar->dynamicBadgeView()) != nullptr; }));
    EXPECT_EQ(ui::badgeOf(*tabBar->dynamicBadgeView())->text(), "");
    manager->forceClose();
}

TEST_F(ShellNavigatorTest, UserTabTapsRefreshReTappedListsAndCountEvents) {
    auto tabBar = signedInTabBar();
    ASSERT_TRUE(tabBar);
    int checkIns = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver("OpenCheckInNotification", nullptr,
                                                                       [&](const base::Notification&) { ++checkIns; });
    auto rootAt = [&](std::size_t i) {
        return std::dynamic_pointer_cast<ui::NavigationController>(tabBar->viewControllers()[i])->viewControllers().front();
    };
    auto discover = std::dynamic_pointer_cast<QVDiscoverViewController>(rootAt(1));
    auto me = std::dynamic_pointer_cast<QVMeHomeViewController>(rootAt(4));
    ASSERT_TRUE(runUntil([&] { return !discover->pages().empty() && discover->pages().front()->pageNo() == 1; }));
    settle();  // the pull header back at rest
    // The category pages Discover asked for so far.
    const auto firstPages = [&] {
        auto all = base::as<base::Dictionary>(session_->hook("__test/discover/records"));
        auto records = all ? all->objectForKeyAs<base::Array>("records") : nullptr;
        std::size_t count = 0;
        for (std::size_t i = 0; records && i < records->count(); ++i) {
            auto entry = base::as<base::Dictionary>(records->objectAtIndex(i));
            auto path = entry ? entry->objectForKeyAs<base::String>("path") : nullptr;
            count += path && path->utf8() == "v4/catagory_anchors/scan";
        }
        return count;
    };
    const auto discoverBefore = firstPages();

    auto tap = [&](std::size_t index) {
        tabBar->getTabBarButton(index)->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        settle(500ms);
    };
    tap(1);  // Discover again
    ASSERT_TRUE(runUntil([&] { return firstPages() >= discoverBefore + 1; }));
    tap(4);
    const int meBefore = me->refreshCount();
    tap(4);  // Me again
    EXPECT_EQ(me->refreshCount(), meBefore + 1);
    tap(3);
    tap(3);  // message box again: nothing to refresh
    tap(0);
    tap(2);  // disabled: no selection
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("enter_find_page"), 1u);
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("enter_follow_page"), 2u);
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("v30_attention_click_tab"), 1u);
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("v30_message_click_tab"), 0u);
    EXPECT_EQ(checkIns, 6);
    EXPECT_EQ(currentNav(), tabBar->viewControllers()[0]);

    // A switch made in code: rooms closed, no events, nothing for an index out of range.
    auto room = RMRoomViewController::controllerWithRoomID("20001", 0);
    currentNav()->pushViewController(room, false);
    navigator_->switchToHomeTab(7);
    settle();
    EXPECT_TRUE(room->isRoomDestroyed());
    EXPECT_EQ(tabBar->selectedIndex(), 0u);
    navigator_->switchToHomeTab(4);
    settle();
    EXPECT_EQ(tabBar->selectedIndex(), 4u);
    EXPECT_EQ(currentNav(), tabBar->viewControllers()[4]);
    EXPECT_EQ(checkIns, 6);
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("enter_find_page"), 1u);
}

TEST_F(ShellNavigatorTest, TabNavigationHidesBarsPerScreen) {
    auto tabBar = signedInTabBar();
    ASSERT_TRUE(tabBar);
    auto nav = std::dynamic_pointer_cast<RootNavigationViewController>(currentNav());
    ASSERT_TRUE(nav);
    EXPECT_TRUE(nav->interactivePopGestureRecognizer()->enabled());
    EXPECT_FALSE(nav->backSwipeMayBegin()) << "no back swipe on a root";

    auto bare = std::make_shared<ui::ViewController>();
    setHidesNavigationBarWhenPushed(*bare, true);
    nav->pushViewController(bare, true);
    settle();
    EXPECT_TRUE(bare->hidesBottomBarWhenPushed());
    EXPECT_TRUE(tabBar->isTabBarHidden());
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_TRUE(nav->backSwipeMayBegin());
    auto plain = std::make_shared<ui::ViewController>();
    nav->pushViewController(plain, false);
    settle();
    EXPECT_FALSE(nav->isNavigationBarHidden());
    nav->popViewController(true);
    settle();
    EXPECT_TRUE(nav->isNavigationBarHidden());
    nav->popToRootViewController(true);
    settle();
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_FALSE(tabBar->isTabBarHidden());

    auto bar = nav->homeNavigationBar();
    ASSERT_TRUE(bar && bar->colorLayer());
    ASSERT_TRUE(bar->barTintColor());
    EXPECT_DOUBLE_EQ(bar->barTintColor()->alpha, 0.66);
    EXPECT_DOUBLE_EQ(bar->colorLayer()->frame().origin.y, -20);
    EXPECT_DOUBLE_EQ(bar->colorLayer()->frame().size.height, bar->bounds().size.height + 20);
    EXPECT_DOUBLE_EQ(bar->colorLayer()->backgroundColor().alpha, 0.5);
}

// ---- share binding ---------------------------------------------------------------

TEST_F(ShellNavigatorTest, ShareBindingOpensARoomOnceAndCountsEveryAnswer) {
    struct Case {
        const char* switchJson;  // the content host's answer, by switch
        const char* roomId;      // the room that opens, or ""
    };
    const Case cases[] = {{R"({"shareRoomId":"20001"})", "20001"}, {R"({"shareRoomId":20001})", "20001"},
                          {R"({"shareRoomId":"0"})", ""},          {R"({"shareRoomId":""})", ""},
                          {"{}", ""} /* no "roomId" */,            {R"({"shareRoomId":"abc"})", ""}};
    auto& defaults = base::UserDefaults::standard();
    session_->signInAs("10101");
    for (const auto& c : cases) {
        switches("{}");  // also clears the hosts' records
        switches(c.switchJson);
        defaults.setInteger(0, QVAppShellNavigator::kShareBindingCountKey);
        navigator_->openLoginViewController();
        navigator_->openDefaultMainViewController();
        ASSERT_TRUE(runUntil([&] { return defaults.integerForKey(QVAppShellNavigator::kShareBindingCountKey) == 1; }))
            << c.switchJson;
        if (*c.roomId) {
            ASSERT_TRUE(runUntil([&] { return !RMRoomViewController::allRoom().empty(); })) << c.switchJson;
            settle();
            auto top = std::dynamic_pointer_cast<RMRoomViewController>(currentNav()->topViewController());
            ASSERT_TRUE(top) << c.switchJson;
            EXPECT_EQ(top->roomID(), c.roomId);
        } else {
            testing_support::runFor(100ms);
            settle();
            EXPECT_TRUE(RMRoomViewController::allRoom().empty()) << c.switchJson;
        }
        // Asked once, at the content host, and without the user's token.
        auto asked = shellNavigatorHostRecords("cms");
        ASSERT_TRUE(asked && asked->count() == 1) << c.switchJson;
        auto headers = base::as<base::Dictionary>(base::as<base::Dictionary>(asked->objectAtIndex(0))->objectForKey("headers"));
        ASSERT_TRUE(headers);
        EXPECT_TRUE(headers->objectForKey("info")) << "the request layer's headers go along";
        EXPECT_FALSE(headers->objectForKey("authorization")) << c.switchJson;
        RMRoomViewController::destoryAllRoomWithout(nullptr);
    }
    // A room already open: the answer opens nothing but is counted.
    switches("{}");
    switches(R"({"shareRoomId":"20001"})");
    defaults.setInteger(0, QVAppShellNavigator::kShareBindingCountKey);
    navigator_->openLoginViewController();
    auto open = RMRoomViewController::controllerWithRoomID("30001", 0);
    ASSERT_TRUE(open);
    navigator_->openDefaultMainViewController();
    ASSERT_TRUE(runUntil([&] { return defaults.integerForKey(QVAppShellNavigator::kShareBindingCountKey) == 1; }));
    testing_support::runFor(100ms);
    settle();
    ASSERT_EQ(RMRoomViewController::allRoom().size(), 1u);
    EXPECT_EQ(RMRoomViewController::allRoom().front()->roomID(), "30001");
    open.reset();
    RMRoomViewController::destoryAllRoomWithout(nullptr);
    // Installed again while the tab bar is the root: nothing asked.
    switches("{}");
    defaults.setInteger(0, QVAppShellNavigator::kShareBindingCountKey);
    navigator_->openDefaultMainViewController();
    testing_support::runFor(200ms);
    EXPECT_EQ(defaults.integerForKey(QVAppShellNavigator::kShareBindingCountKey), 0);
    EXPECT_EQ(shellNavigatorHostRecords("cms")->count(), 0u);
    // A failed answer stores nothing; the next installation asks again.
    for (const char* fault : {R"({"path":"cms/app/share_binding/get","mode":"status","status":500,"count":1})",
                              R"({"path":"cms/app/share_binding/get","mode":"garbage","count":1})"}) {
        links_testing::linksPostJson(standIn_->baseUrl(), "__test/fault", fault);
        navigator_->openLoginViewController();
        navigator_->openDefaultMainViewController();
        ASSERT_TRUE(runUntil([&] { return shellNavigatorHostRecords("cms")->count() == 1; })) << fault;
        testing_support::runFor(300ms);
        EXPECT_EQ(defaults.integerForKey(QVAppShellNavigator::kShareBindingCountKey), 0) << fault;
        switches("{}");
    }
    links_testing::linksPostJson(standIn_->baseUrl(), "__test/fault/clear", "{}");
    navigator_->openLoginViewController();
    navigator_->openDefaultMainViewController();
    ASSERT_TRUE(runUntil([&] { return defaults.integerForKey(QVAppShellNavigator::kShareBindingCountKey) == 1; }));
}

// ---- the tab roots ------------------------------------------------------------------

TEST_F(ShellNavigatorTest, AFailedHomeListShowsTheErrorPanelAndItsRefreshLoads) {
    // User 10101 follows three anchors. (Discover's pages: tests/discover.)
    navigator_->openLoginViewController();
    auto tabBar = signedInTabBar();
    ASSERT_TRUE(tabBar);
    navigator_->switchToHomeTab(0);
    settle();
    auto follow = std::dynamic_pointer_cast<QVHomeFollowViewController>(rootOf(tabBar, 0));
    ASSERT_TRUE(follow);
    const auto& list = follow->listViewFollowing();
    ASSERT_TRUE(runUntil([&] { return !list->layouts().empty() && !list->isRefreshing(); }, 60s));
    // Its pull-to-refresh header goes back to rest on the (virtual) clock; re-selecting the tab waits for that.
    settle();
    EXPECT_EQ(list->refreshHeaderView()->state(), VUNPullRefreshNormal);
    const auto& panel = follow->followErrView();
    EXPECT_TRUE(panel->hidden());

    links_testing::linksPostJson(standIn_->baseUrl(), "__test/fault",
                                 R"({"path":"v1/show/getAttentionList","mode":"status","status":500,"count":1})");
    follow->headerBeginRefreshing();
    ASSERT_TRUE(runUntil([&] { return !panel->hidden(); }, 60s));
    EXPECT_EQ(panel->errorType(), 3);
    EXPECT_TRUE(list->hidden());
    EXPECT_TRUE(list->layouts().empty());
    EXPECT_FALSE(list->isRefreshing());

    // Its button loads again: the panel goes and the rows come back.
    settle();
    panel->retBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(runUntil([&] { return panel->hidden() && !list->layouts().empty() && !list->isRefreshing(); }, 60s));
    EXPECT_FALSE(list->hidden());
    settle(2s);
}

TEST_F(ShellNavigatorTest, AnEmptyMessageBoxShowsItsPlaceholderWhoseButtonGoesToDiscover) {
    auto tabBar = signedInTabBar("10003");  // a user without messages
    ASSERT_TRUE(tabBar);
    navigator_->switchToHomeTab(3);
    settle();
    auto box = rootOf(tabBar, 3);
    ASSERT_TRUE(box && box->isViewLoaded());
    EXPECT_TRUE(findView(box->view(), [](const ui::View& v) { return v.displayedText() == "您还没有收到任何消息通知哦"; }));
    auto button = std::dynamic_pointer_cast<ui::Button>(findView(box->view(), [](const ui::View& v) {
        auto b = dynamic_cast<const ui::Button*>(&v);
        return b && b->titleForState(ui::ControlState::Normal) == std::optional<std::string>("去看看直播吧");
    }));
    ASSERT_TRUE(button);
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(tabBar->selectedIndex(), std::optional<std::size_t>(1));
}

// ---- rooms, pages and go-live ------------------------------------------------------

TEST_F(ShellNavigatorTest, RoomByIdFollowsItsShowStatus) {
    auto tabBar = signedInTabBar();
    ASSERT_TRUE(tabBar);
    auto nav = currentNav();

    navigator_->navToRoomWithRoomID("abc");
    EXPECT_EQ(hudsOnWindow(), 0u) << "no HUD for a room id that is no number";

    navigator_->navToRoomWithRoomID("20001", std::string("http://img.example/c.jpg"));
    EXPECT_EQ(hudsOnWindow(), 1u);
    ASSERT_TRUE(runUntil([&] { return !RMRoomViewController::allRoom().empty(); }));
    settle();
    EXPECT_EQ(hudsOnWindow(), 0u);
    auto room = std::dynamic_pointer_cast<RMMobileViewController>(nav->topViewController());
    ASSERT_TRUE(room);
    EXPECT_EQ(room->roomID(), "20001");
    EXPECT_EQ(room->roomType(), 0u);
    EXPECT_EQ(room->coverURL(), "http://img.example/c.jpg");

    // The room on top again by type: nothing new.
    navigator_->navToRoom("20001", 0);
    settle();
    EXPECT_EQ(nav->topViewController(), room);
    // Another room closes it first.
    navigator_->navToRoom("20003", 8);
    settle();
    EXPECT_TRUE(room->isRoomDestroyed());
    auto second = std::dynamic_pointer_cast<RMRoomViewController>(nav->topViewController());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->roomID(), "20003");
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

// A room id that is no decimal number opens nothing, whether it comes by
// type (a banner's or link's "rt") or by its show status; the room on top stays.
TEST_F(ShellNavigatorTest, ARoomIdThatIsNoDecimalNumberOpensNoRoom) {
    auto tabBar = signedInTabBar();
    ASSERT_TRUE(tabBar);
    auto nav = currentNav();
    navigator_->navToRoom("20001", 0);
    settle();
    auto room = std::dynamic_pointer_cast<RMRoomViewController>(nav->topViewController());
    ASSERT_TRUE(room);
    const std::function<void(const std::string&)> ways[] = {
        [&](const std::string& id) { navigator_->navToRoom(id, 0); },
        [&](const std::string& id) { navigator_->navToRoom(id, 8); },
        [&](const std::string& id) { navigator_->navToRoomWithRoomID(id); },
        [&](const std::string& id) { QVRouter::openURL(std::string("qv://room/") + id + "?rt=0"); },
    };
    for (const char* id : {"abc", "20001x", "-20001", "+20001", "2e4", "99999999999999999999", "0x4E21"}) {
        for (std::size_t way = 0; way < std::size(ways); ++way) {
            ways[way](id);
            settle();
            EXPECT_EQ(nav->topViewController(), room) << id << " way " << way;
            EXPECT_FALSE(room->isRoomDestroyed()) << id << " way " << way;
            EXPECT_EQ(RMRoomViewController::allRoom().size(), 1u) << id << " way " << way;
        }
    }
}

TEST_F(ShellNavigatorTest, KickOutAndUnknownTypeShowAMessageForOneSecondAndOpenNothing) {
    auto tabBar = signedInTabBar();
    ASSERT_TRUE(tabBar);
    auto nav = currentNav();
    struct Case {
        const char* switchJson;
        const char* message;
    };
    const Case cases[] = {
        {R"({"showStatus":{"kickOut":true,"kickOutMsg":"你已被踢出房间"}})", "你已被踢出房间"},
        {R"({"showStatus":{"type":4}})", "未知的房间类型"},
    };
    for (const auto& c : cases) {
        switches(c.switchJson);
        navigator_->navToRoomWithRoomID("20001");
        ASSERT_TRUE(runUntil([&] { return messageHUD(*nav->view()) != nullptr; })) << c.message;
        auto hud = messageHUD(*nav->view());
        EXPECT_EQ(hud->mode(), ui::ProgressHUDMode::Text);
        EXPECT_EQ(hud->labelText(), c.message);
        settle(900ms);
        EXPECT_TRUE(messageHUD(*nav->view())) << "still up before 1 s";
        settle(600ms);
        EXPECT_FALSE(messageHUD(*nav->view())) << c.message;
        EXPECT_EQ(hudsOnWindow(), 0u);
        EXPECT_TRUE(RMRoomViewController::allRoom().empty());
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
    // A type this navigator does not know goes through the status lookup, which decides.
    switches(R"({"showStatus":{"type":3}})");
    navigator_->navToRoom("20002", 5);
    ASSERT_TRUE(runUntil([&] { return !RMRoomViewController::allRoom().empty(); }));
    EXPECT_EQ(RMRoomViewController::allRoom().front()->roomType(), 3u);
}

// The stack the lookup remembered is gone when the answer comes (signed out
// meanwhile): nothing opens, and the full-window HUD still goes.
TEST_F(ShellNavigatorTest, NoHUDLeftWhenTheRememberedStackIsGone) {
    ASSERT_TRUE(signedInTabBar());
    for (const bool byAnchor : {false, true}) {
        if (byAnchor)
            navigator_->navToRoomWithAnchorID("10001");
        else
            navigator_->navToRoomWithRoomID("20001");
        EXPECT_EQ(hudsOnWindow(), 1u);
        base::NotificationCenter::defaultCenter().post(std::string(QVAppPersistence::kSignOutNotification));
        ASSERT_TRUE(runUntil([&] {
            clock_.advance(10ms);
            return hudsOnWindow() == 0;
        }, 5s)) << byAnchor;
        testing_support::runFor(200ms);
        EXPECT_EQ(hudsOnWindow(), 0u);
        EXPECT_TRUE(RMRoomViewController::allRoom().empty());
        ASSERT_TRUE(signedInTabBar());
    }
}

TEST_F(ShellNavigatorTest, JumpToTheUserPageWhenTheRoomIsNotLive) {
    auto tabBar = signedInTabBar();
    ASSERT_TRUE(tabBar);
    auto nav = currentNav();
    navigator_->navToRoomWithRoomID("20003", std::nullopt, true);  // 10003 is not live
    ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<QVPersonalPageViewController>(nav->topViewController()) != nullptr; }));
    settle();
    auto page = std::dynamic_pointer_cast<QVPersonalPageViewController>(nav->topViewController());
    ASSERT_TRUE(page->enterInfo());
    EXPECT_EQ(page->infoView()->titleLabel()->text(), "手机主播小树");
    EXPECT_EQ(hudsOnWindow(), 0u);

    // A live room opens even with the jump asked; by anchor id it goes through the enter info.
    navigator_->navToRoomWithAnchorID("10001", std::nullopt, true);
    ASSERT_TRUE(runUntil([&] { return !RMRoomViewController::allRoom().empty(); }));
    settle();
    EXPECT_EQ(RMRoomViewController::allRoom().front()->roomID(), "20001");
    EXPECT_EQ(hudsOnWindow(), 0u);

    // An unknown user: the error's title, no HUD left.
    navigator_->navToUserPage("99999");
    ASSERT_TRUE(runUntil([&] { return messageHUD(*nav->view()) != nullptr; }));
    settle();
    EXPECT_EQ(hudsOnWindow(), 0u);
    EXPECT_TRUE(std::dynamic_pointer_cast<RMRoomViewController>(nav->topViewController())) << "nothing pushed";
}

TEST_F(ShellNavigatorTest, GoLiveScreenByPermissionAndAuthorKind) {
    struct Case {
        const char* outcome;
        bool author;
        bool opens;
        bool editPhoto;
        std::uint64_t type;
    };
    const Case cases[] = {{"SUCCESS", false, true, false, 8},
                          {"PL_INVAIL_PIC", true, true, true, 0},
                          {"PL_NO_PERMIT", false, false, false, 0}};
    for (const auto& c : cases) {
        navigator_->openLoginViewController();
        auto tabBar = signedInTabBar("10003", c.author);
        ASSERT_TRUE(tabBar) << c.outcome;
        switches(std::string(R"({"goLive":")") + c.outcome + "\"}");
        tabBar->startLiveButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        EXPECT_FALSE(ui::ProgressHUD::allHUDsForView(*tabBar->view()).empty()) << c.outcome;
        if (c.opens) {
            ASSERT_TRUE(runUntil([&] { return tabBar->presentedViewController() != nullptr; })) << c.outcome;
            settle();
            auto wrapper = std::dynamic_pointer_cast<ui::NavigationController>(tabBar->presentedViewController());
            ASSERT_TRUE(wrapper);
            EXPECT_TRUE(wrapper->isNavigationBarHidden());
            auto live = std::dynamic_pointer_cast<RMMobileViewController>(wrapper->topViewController());
            ASSERT_TRUE(live);
            EXPECT_TRUE(live->isLiveStream());
            EXPECT_EQ(live->editPhoto(), c.editPhoto) << c.outcome;
            EXPECT_EQ(live->roomType(), c.type) << c.outcome;
            // Presented without a bar, it has a button that closes it.
            auto close = live->preview() ? live->preview()->closeButton() : nullptr;
            ASSERT_TRUE(close) << c.outcome;
            if (c.editPhoto) {
                close->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
                EXPECT_TRUE(runUntil([&] {
                    clock_.advance(10ms);
                    return !tabBar->presentedViewController();
                }, 5s)) << c.outcome;
                EXPECT_TRUE(live->isRoomDestroyed());
                EXPECT_TRUE(RMRoomViewController::allRoom().empty());
                settle(3s);
                continue;
            }

            // A room opened now dismisses the go-live screen first, and comes 0.01 s after.
            navigator_->navToRoom("20001", 0);
            EXPECT_FALSE(tabBar->presentedViewController());
            EXPECT_TRUE(live->isRoomDestroyed());
            settle(5ms);
            auto nav = currentNav();
            settle();
            EXPECT_TRUE(std::dynamic_pointer_cast<RMRoomViewController>(nav->topViewController())) << c.outcome;
        } else {
            // The refusal's title as a timed HUD in place of the spinner.
            ASSERT_TRUE(runUntil([&] {
                for (const auto& hud : ui::ProgressHUD::allHUDsForView(*tabBar->view()))
                    if (hud->mode() == ui::ProgressHUDMode::CustomView) return true;
                return false;
            }, 5s));
            EXPECT_FALSE(tabBar->presentedViewController());
        }
        settle(3s);
        EXPECT_TRUE(ui::ProgressHUD::allHUDsForView(*tabBar->view()).empty()) << c.outcome;
        RMRoomViewController::destoryAllRoomWithout(nullptr);
    }
}

} // namespace
