// The launch sequence, the life-cycle handlers, opened links, the post-launch
// tasks and both update alerts, the channel binding and the recharge retry,
// against the stand-in on the virtual clock.
#include <gtest/gtest.h>

#include <chrono>

#include "app/BaseUI/BaseViewController.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/MQTT/QVMQTTManager.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/QVCampaignTracker.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/VersionUpdateObject.h"
#include "app/Recharge/RechargeRecords.h"
#include "app/Room/GiftEffect/QVFrameEffectManager.h"
#include "app/Shell/APNSManager.h"
#include "app/Shell/AppDelegate.h"
#include "app/Shell/AppShellInstall.h"
#include "app/Shell/AppStartup.h"
#include "app/Shell/QVAppShellNavigator.h"
#include "platform/base/Application.h"
#include "platform/base/Array.h"
#include "platform/base/Base64.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runUntil;

class AppStartupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        session_ = std::make_unique<testing_support::StandInSession>(*standIn_);
        switches("{}");
        QVAnalytics::shared().resetForTesting();
        QVCampaignTracker::shared().resetForTesting();
        base::Application::shared().clearOpenedURLs();
        AppStartup::resetForTesting();
        // The binding host is a peer of its own, as in a deployment.
        AppStartup::setBindHost(standIn_->host("bind"));
        delegate_ = installAppShell();
    }
    void TearDown() override {
        for (auto& alert : {AppStartup::shareInstance()->requireAlertView(), AppStartup::shareInstance()->optionalAlertView()})
            if (alert && alert->isVisible()) alert->dismissWithClickedButtonIndex(-1, false);
        AppStartup::setGiftCatalogue({});
        AppDelegate::setShareLinkObserver({});
        AppStartup::resetForTesting();
        AppStartup::setBindHost("");
        switches("{}");
        base::Application::shared().setDelegate({});
        ui::Window::setOrientationMaskHook({});
        if (delegate_ && delegate_->window()) {
            delegate_->window()->setRootViewController(nullptr);
            delegate_->window()->setHidden(true);
        }
        QVApp::sharedApp().setNavigator(nullptr);
        QVApp::sharedApp().setForceUpdateHandler({});
        delegate_.reset();
        session_.reset();
    }

    void switches(const std::string& json) { links_testing::linksPostJson(standIn_->baseUrl(), "__test/shell/switches", json); }
    // What the content or binding host was sent, oldest first.
    std::shared_ptr<base::Array> appStartupHostRecords(const char* host) {
        auto all = base::as<base::Dictionary>(session_->hook("__test/hosts/records"));
        auto list = all ? all->objectForKeyAs<base::Array>(host) : nullptr;
        return list ? list : base::Array::make();
    }
    // A user's tap on the alert on screen.
    void tapAlertButton(const std::shared_ptr<ui::AlertView>& alert, int index) {
        ASSERT_TRUE(alert->isVisible());
        auto entry = ui::AlertCenter::shared().current();
        ASSERT_TRUE(entry && entry->content.tapped);
        entry->content.tapped(index);
        advance(500ms);
    }
    void advance(base::Duration time) {
        for (auto t = base::Duration::zero(); t < time; t += 10ms) clock_.advance(10ms);
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    base::ScopedVirtualClock clock_;
    std::unique_ptr<testing_support::StandInSession> session_;
    std::shared_ptr<AppDelegate> delegate_;
};

std::unique_ptr<testing_support::StandIn> AppStartupTest::standIn_;

TEST_F(AppStartupTest, LaunchSequenceInOrderWithTheDeferredTasksAtTwoFourAndEightSeconds) {
    QVApp::sharedApp().config()->channelName = base::String::make("小米商店");
    int levelChecks = 0;
    AppDelegate::setLevelImageCheck([&] { ++levelChecks; });
    const int effectsBefore = QVFrameEffectManager::sharedManager().backgroundUpdates();
    ASSERT_TRUE(delegate_->didFinishLaunchingWithOptions(nullptr));
    const std::vector<std::string> launch = {"credentials", "outside platforms", "appearance", "logger",
                                             "analytics", "campaign tracking", "window", "root", "visible",
                                             "launch cover", "push", "persistence", "deferred tasks",
                                             "update check"};
    EXPECT_EQ(delegate_->launchTrace(), launch);
    // Signed out: the login screen is the root.
    auto navigator = std::dynamic_pointer_cast<QVAppShellNavigator>(QVApp::sharedApp().navigator());
    ASSERT_TRUE(navigator);
    EXPECT_EQ(delegate_->window()->rootViewController(), navigator->loginNavigationController());
    // Appearance and analytics.
    auto tint = ui::NavigationBar::appearance().tintColor;
    ASSERT_TRUE(tint);
    EXPECT_EQ(*tint, gfx::Color(1, 200 / 255.0, 5 / 255.0, 1));
    auto started = QVAnalytics::shared().started();
    ASSERT_TRUE(started);
    EXPECT_EQ(started->reportPolicy, 0);
    EXPECT_EQ(started->channelId, "小米商店");
    EXPECT_EQ(started->appKey.size(), 24u);
    EXPECT_TRUE(started->crashReports);
    EXPECT_FALSE(started->sdkLogging);
    EXPECT_EQ(QVCampaignTracker::shared().startedChannel(), "小米商店");
    EXPECT_EQ(QVAnalytics::shared().updateChecks(), 1u);

    advance(1990ms);
    EXPECT_EQ(delegate_->launchTrace().size(), launch.size());
    advance(20ms);
    EXPECT_EQ(delegate_->launchTrace().back(), "post-launch tasks");
    advance(2s);
    EXPECT_EQ(delegate_->launchTrace().back(), "level images");
    EXPECT_EQ(levelChecks, 1);
    advance(4s);
    EXPECT_EQ(delegate_->launchTrace().back(), "frame effects");
    EXPECT_EQ(QVFrameEffectManager::sharedManager().backgroundUpdates(), effectsBefore + 1);
    AppDelegate::setLevelImageCheck({});
}

// Timers left by an app that has ended (its delegate gone) run nothing.
TEST_F(AppStartupTest, DeferredTasksOfAnEndedAppDoNothing) {
    switches(R"({"versionCheck":{"tactics":2,"version":"4.0","link":"itms-services://?action=download"}})");
    QVApp::sharedApp().config()->channelName = base::String::make("App Store");
    const int effectsBefore = QVFrameEffectManager::sharedManager().backgroundUpdates();
    ASSERT_TRUE(delegate_->didFinishLaunchingWithOptions(nullptr));
    base::Application::shared().setDelegate({});
    QVApp::sharedApp().setNavigator(nullptr);
    std::weak_ptr<AppDelegate> ended = delegate_;
    delegate_->window()->setRootViewController(nullptr);
    delegate_.reset();
    ASSERT_TRUE(ended.expired());
    advance(9s);
    runUntil([] { return false; }, 300ms);
    EXPECT_FALSE(AppStartup::shareInstance()->hasShowForceAlert());
    EXPECT_EQ(QVFrameEffectManager::sharedManager().backgroundUpdates(), effectsBefore);
}

TEST_F(AppStartupTest, StoreBuildsAskForNoUpdatePrompt) {
    QVApp::sharedApp().config()->channelName = base::String::make("App Store");
    delegate_->didFinishLaunchingWithOptions(nullptr);
    EXPECT_EQ(QVAnalytics::shared().updateChecks(), 0u);
}

TEST_F(AppStartupTest, LinksOrientationsAndDeviceToken) {
    std::vector<std::string> seen;
    AppDelegate::setShareLinkObserver([&](const std::string& url) { seen.push_back(url); });
    for (const char* own : {"QuenVar://room?id=1", "qv://room/123?rt=8", "QV://x"}) {
        auto answer = delegate_->applicationOpenURL(base::URL::URLWithString(own), "", nullptr);
        ASSERT_TRUE(answer.has_value()) << own;
        EXPECT_FALSE(*answer) << own;
    }
    delegate_->applicationOpenURL(base::URL::URLWithString("unknownapp://callback"), "com.other", nullptr);
    EXPECT_EQ(seen.size(), 4u) << "the share manager sees every link first";

    EXPECT_EQ(delegate_->supportedInterfaceOrientationsForWindow(), ui::OrientationMask::Portrait);
    delegate_->setIsSupportFullScreen(true);
    EXPECT_EQ(delegate_->supportedInterfaceOrientationsForWindow(), ui::OrientationMask::AllButUpsideDown);

    std::vector<std::uint8_t> bytes(40);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    delegate_->didRegisterForRemoteNotificationsWithDeviceToken(base::Data::make(std::span<const std::uint8_t>(bytes)));
    const auto& id = APNSManager::shareInstance()->deviceId();
    ASSERT_EQ(id.size(), 64u);
    EXPECT_EQ(id.substr(0, 8), "00070e15");
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);

    base::Application::shared().setApplicationIconBadgeNumber(5);
    delegate_->applicationDidBecomeActive();
    EXPECT_EQ(base::Application::shared().applicationIconBadgeNumber(), 0);
}

TEST_F(AppStartupTest, OptionalUpdateAlertAndItsAnswer) {
    auto navigator = QVApp::sharedApp().navigator();
    switches(R"({"versionCheck":{"tactics":1,"version":"3.9.1","link":"https://dl.example/app"}})");
    auto startup = AppStartup::shareInstance();
    startup->getUpdateVersion();
    ASSERT_TRUE(runUntil([&] { return startup->optionalAlertView() != nullptr; }));
    auto alert = startup->optionalAlertView();
    EXPECT_EQ(alert->message(), "岚屿最新版本已经更新到3.9.1，欢迎更新体验");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "算了");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "去更新");
    ASSERT_EQ(navigator->alertViewArray().size(), 1u);
    tapAlertButton(alert, 1);
    EXPECT_TRUE(navigator->alertViewArray().empty());
    EXPECT_EQ(base::Application::shared().openedURLs(), std::vector<std::string>{"https://dl.example/app"});
}

TEST_F(AppStartupTest, ForcedUpdateOneAtATimeAndAgainAtEveryForegroundEntry) {
    struct Case {
        const char* link;
        bool opens;
    };
    const Case cases[] = {{"itms-services://?action=download", true}, {"javascript:alert(1)", false}};
    for (const auto& c : cases) {
        AppStartup::resetForTesting();
        base::Application::shared().clearOpenedURLs();
        switches(std::string(R"({"versionCheck":{"tactics":2,"version":"4.0","link":")") + c.link + "\"}}");
        auto startup = AppStartup::shareInstance();
        startup->getUpdateVersion();
        ASSERT_TRUE(runUntil([&] { return startup->hasShowForceAlert(); })) << c.link;
        auto first = startup->requireAlertView();
        EXPECT_EQ(first->message(), "您需要更新岚屿到最新版本才可继续使用");
        EXPECT_EQ(first->numberOfButtons(), 1);
        EXPECT_EQ(first->buttonTitleAtIndex(0), "立即更新");
        delegate_->applicationWillEnterForeground();
        QVApp::sharedApp().requestForceUpdate();
        EXPECT_EQ(startup->requireAlertView(), first) << "one at a time";

        tapAlertButton(first, 0);
        EXPECT_FALSE(startup->hasShowForceAlert());
        EXPECT_EQ(base::Application::shared().openedURLs().size(), c.opens ? 1u : 0u) << c.link;
        delegate_->applicationWillEnterForeground();
        EXPECT_TRUE(startup->hasShowForceAlert());
        EXPECT_NE(startup->requireAlertView(), first);
        tapAlertButton(startup->requireAlertView(), 0);
    }
}

// A refusal for an outdated version handled by a base screen brings the alert at once.
TEST_F(AppStartupTest, VersionRefusalOnABaseScreenShowsTheForcedAlert) {
    session_->signInAs("10101");
    session_->hook("__test/version-upgrade", kQVRequestTypePost);
    auto screen = std::make_shared<BaseViewController>();
    bool done = false;
    BaseRequest::sendGetRequestWithMethod("v1/user/get", nullptr,
                                          [&](const base::ObjectPtr&, const base::ObjectPtr&,
                                              const std::optional<base::Error>& error) {
                                              if (error) screen->dealWithError(&*error);
                                              done = true;
                                          });
    ASSERT_TRUE(runUntil([&] { return done; }));
    session_->hook("__test/version-upgrade?on=0", kQVRequestTypePost);
    EXPECT_TRUE(AppStartup::shareInstance()->hasShowForceAlert());
}

TEST_F(AppStartupTest, ChannelBindingCases) {
    session_->signInAs("10101");
    struct Case {
        const char* answer;  // JSON of the binding host's switch
        bool stores;
    };
    const Case cases[] = {{R"("error")", false}, {R"("")", false}, {"5", false}, {R"("FAIL")", false},
                          {R"("chan-77")", true}};
    auto config = QVApp::sharedApp().config();
    for (const auto& c : cases) {
        switches("{}");  // also clears the hosts' records
        switches(std::string(R"({"bindAnswer":)") + c.answer + "}");
        config->setChannelID(AppConfig::kBuiltInChannelID);
        AppStartup::shareInstance()->getBindedCpsChannelId();
        // Nothing stored before: each launch asks again, at the binding host.
        ASSERT_TRUE(runUntil([&] { return appStartupHostRecords("bind")->count() >= 1; })) << c.answer;
        testing_support::runFor(100ms);
        auto asked = appStartupHostRecords("bind");
        ASSERT_EQ(asked->count(), 1u) << c.answer;
        auto request = base::as<base::Dictionary>(asked->objectAtIndex(0));
        EXPECT_EQ(request->objectForKeyAs<base::String>("path")->utf8(), "bind");
        EXPECT_EQ(request->objectForKeyAs<base::Dictionary>("query")->count(), 0u) << "no parameters, not even \"cl\"";
        auto headers = request->objectForKeyAs<base::Dictionary>("headers");
        EXPECT_TRUE(headers->objectForKey("info")) << "the request layer's headers go along";
        EXPECT_FALSE(headers->objectForKey("authorization")) << "no token at the binding host";
        EXPECT_EQ(UserGlobalSetting::cpsBindedChannelId() != nullptr, c.stores) << c.answer;
        EXPECT_EQ(config->channelIDText(), c.stores ? "chan-77" : std::string(AppConfig::kBuiltInChannelID)) << c.answer;
    }
    // The bound id is the "cl" of the next request to the API.
    std::shared_ptr<base::Dictionary> echoed;
    bool done = false;
    auto next = BaseRequest::sendGetRequestWithMethod(
        "__test/net/echo", nullptr,
        [&](const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>&) {
            echoed = base::as<base::Dictionary>(data);
            done = true;
        });
    ASSERT_TRUE(runUntil([&] { return done; }));
    ASSERT_TRUE(echoed);
    EXPECT_EQ(echoed->objectForKeyAs<base::Dictionary>("query")->objectForKeyAs<base::String>("cl")->utf8(), "chan-77");
    // Bound: a later launch (the built-in channel again) never asks.
    switches("{}");
    config->setChannelID(AppConfig::kBuiltInChannelID);
    AppStartup::shareInstance()->getBindedCpsChannelId();
    testing_support::runFor(200ms);
    EXPECT_EQ(appStartupHostRecords("bind")->count(), 0u);
}

TEST_F(AppStartupTest, EveryMqttConnectionRetriesTheKeptRechargesThreeSecondsLater) {
    session_->signInAs("10101");
    // Receipts the store made for two buyers on two installations, kept the old way.
    auto storeReceipt = [&](const std::string& installation, const std::string& buyer) {
        links_testing::linksPostJson(standIn_->baseUrl(), "sim/store/pay",
                                     R"({"installation":")" + installation + R"(","product":"com.quenvar.coins.6","buyer":")" +
                                         buyer + R"("})");
        auto data = base::as<base::Dictionary>(links_testing::linksPostJson(
            standIn_->baseUrl(), "sim/store/receipt", R"({"installation":")" + installation + R"("})"));
        auto receipt = data ? data->objectForKeyAs<base::String>("receipt") : nullptr;
        EXPECT_TRUE(receipt);
        return base::base64Encode(receipt ? receipt->utf8() : std::string());
    };
    auto kept = base::MutableDictionary::make();
    kept->setObjectForKey(base::Dictionary::make({{"userId", base::String::make("10101")}, {"pid", base::String::make("com.quenvar.coins.6")}}),
                          base::String::make(storeReceipt("install-A", "10101")));
    kept->setObjectForKey(base::Dictionary::make({{"userId", base::String::make("10102")}, {"pid", base::String::make("com.quenvar.coins.6")}}),
                          base::String::make(storeReceipt("install-B", "10102")));
    UserGlobalSetting::setPurchaseResquestDic(kept);
    auto credits = [&] {
        auto state = base::as<base::Dictionary>(session_->hook("__test/recharge/state"));
        auto list = state ? state->objectForKeyAs<base::Array>("credits") : nullptr;
        return list ? list->count() : 0;
    };
    auto reports = [&] {
        auto data = base::as<base::Dictionary>(session_->hook("__test/log"));
        auto log = data ? data->objectForKeyAs<base::Array>("log") : nullptr;
        int count = 0;
        for (std::size_t i = 0; log && i < log->count(); ++i) {
            auto entry = base::as<base::Dictionary>(log->objectAtIndex(i));
            auto path = entry ? entry->objectForKeyAs<base::String>("path") : nullptr;
            count += path && path->utf8() == "v1/iap/recharge";
        }
        return count;
    };
    AppStartup::shareInstance();
    base::NotificationCenter::defaultCenter().post(std::string(QVMQTTConnectedNotification));
    advance(2900ms);
    testing_support::runFor(100ms);
    EXPECT_EQ(reports(), 0);
    advance(200ms);
    ASSERT_TRUE(runUntil([&] { return credits() == 1; }));
    ASSERT_TRUE(runUntil([&] { return RechargeRecords::load("10101").store.empty(); }));
    EXPECT_FALSE(UserGlobalSetting::purchaseRequestDic()) << "moved out of the preferences";
    EXPECT_EQ(RechargeRecords::load("10102").store.size(), 1u) << "another user's stays";
    // A reconnection retries again.
    base::NotificationCenter::defaultCenter().post(std::string(QVMQTTConnectedNotification));
    advance(3100ms);
    testing_support::runFor(300ms);
    EXPECT_EQ(reports(), 1) << "nothing of this user is left to send";
    EXPECT_EQ(credits(), 1u);
}

TEST_F(AppStartupTest, GiftCatalogueSignCases) {
    struct Case {
        const char* stored;
        std::optional<std::string> server;
        bool signAsked;
        int downloads;
    };
    const Case cases[] = {{"s1", "s1", true, 0}, {"s1", "s2", true, 1}, {"", std::nullopt, false, 1},
                          {"s1", std::nullopt, true, 0}};
    for (const auto& c : cases) {
        int asked = 0, downloads = 0;
        AppStartup::setGiftCatalogue(
            {[&](std::function<void(const std::string&)> answered, std::function<void()> failed) {
                 ++asked;
                 if (c.server) answered(*c.server);
                 else failed();
             },
             [&] { ++downloads; }});
        UserGlobalSetting::setCurrentGiftSign(base::String::make(c.stored));
        AppStartup::shareInstance()->getGiftConfig();
        EXPECT_EQ(asked, c.signAsked ? 1 : 0) << c.stored;
        EXPECT_EQ(downloads, c.downloads) << c.stored;
    }
}

} // namespace
