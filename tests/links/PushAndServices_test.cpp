// Push registration and delivery through the real link socket, local
// reminders on the virtual clock, the feature switches, the user's summary
// and following, all against the stand-in.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/QVRoomViewController.h"
#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/Me/MeHomeModel.h"
#include "app/Me/QVMeRequestManager.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/QVCore/VersionUpdateObject.h"
#include "app/QVCore/testing/RecordingAppNavigator.h"
#include "app/Shell/APNSManager.h"
#include "app/Shell/QVAppGlobalSwitchManager.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Application.h"
#include "platform/base/ApplicationDelegate.h"
#include "platform/base/Array.h"
#include "platform/base/Data.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/LinkSocket.h"
#include "platform/base/LocalNotifications.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/outside/RemoteNotifications.h"
#include "platform/outside/Simulator.h"
#include "platform/ui/NavigationController.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using testing_support::runUntil;

using links_testing::LinksTestDelegate;
using links_testing::linksText;

class LinksRoomScreen : public QVRoomViewController {
public:
    void closeController() override { ++closed; }
    int closed = 0;
};

class PushAndServicesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        session_ = std::make_unique<testing_support::StandInSession>(*standIn_);
        QVApp::sharedApp().setNavigator(navigator_);
        base::Application::shared().setDelegate(delegate_);
        auto socket = base::LinkSocket::listen(base::AppFolders::dataRoot());
        ASSERT_TRUE(socket.ok());
        socket_ = std::move(socket.value());
        outside::Simulator::configure(standIn_->baseUrl() + "sim/", socket_->path().string());
    }
    void TearDown() override {
        base::Application::shared().raise(base::AppEvent::DidBecomeActive);
        base::Application::shared().setDelegate({});
        outside::Simulator::configure("", "");
        socket_.reset();
        session_.reset();
    }

    // Registers for pushes and waits until the platform has the device.
    void registerDevice() {
        outside::RemoteNotifications::registerForRemoteNotifications();
        ASSERT_TRUE(runUntil([&] { return !delegate_->deviceId.empty() || delegate_->failed; }));
        ASSERT_FALSE(delegate_->failed);
        ASSERT_TRUE(runUntil([&] { return registrations()->count() >= 1; }));
    }
    std::shared_ptr<base::Array> registrations() {
        auto list = base::as<base::Array>(session_->hook("__test/push/registrations"));
        return list ? list : base::Array::make();
    }
    // A POST of a JSON body to a stand-in test hook; the reply's data.
    base::ObjectPtr postJson(const std::string& path, const std::string& json) {
        return links_testing::linksPostJson(standIn_->baseUrl(), path, json);
    }
    void push(const std::string& payload, bool tapped) {
        ASSERT_TRUE(links_testing::linksPush(standIn_->baseUrl(), delegate_->deviceId, payload, tapped))
            << "the app's socket took the push";
    }
    void waitForPushes(std::size_t count) {
        ASSERT_TRUE(runUntil([&] { return delegate_->statesAtPush.size() >= count; }));
        // The events after a push (becoming active) come in the same delivery.
        testing_support::runFor(std::chrono::milliseconds(50));
    }
    void signInAndTell(const std::string& userId) {
        session_->signInAs(userId);
        base::NotificationCenter::defaultCenter().post(std::string(QVLoginSignInCompletionNotification));
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    std::unique_ptr<testing_support::StandInSession> session_;
    std::unique_ptr<base::LinkSocket> socket_;
    std::shared_ptr<RecordingAppNavigator> navigator_ = std::make_shared<RecordingAppNavigator>();
    std::shared_ptr<LinksTestDelegate> delegate_ = std::make_shared<LinksTestDelegate>();
};

std::unique_ptr<testing_support::StandIn> PushAndServicesTest::standIn_;

TEST_F(PushAndServicesTest, RegistrationFollowsTheAccountThroughSignInAndSignOut) {
    registerDevice();
    EXPECT_TRUE(std::regex_match(delegate_->deviceId, std::regex("[0-9a-f]{64}")));
    auto again = outside::RemoteNotifications::deviceToken();
    ASSERT_TRUE(again);
    EXPECT_EQ(APNSManager::deviceIdFromToken(*again), delegate_->deviceId) << "made once, kept in the keychain";

    signInAndTell("10102");
    ASSERT_TRUE(runUntil([&] { return registrations()->count() >= 2; }));
    QVLoginManagerV3::defaultManager().logOut();
    ASSERT_TRUE(runUntil([&] { return registrations()->count() >= 3; }));

    auto list = registrations();
    ASSERT_EQ(list->count(), 3u);
    const std::vector<std::string> users = {"", "10102", ""};
    for (std::size_t i = 0; i < list->count(); ++i) {
        auto entry = list->objectAtIndex(i);
        EXPECT_EQ(linksText(entry, "deviceId"), delegate_->deviceId);
        EXPECT_EQ(linksText(entry, "v"), "1");
        EXPECT_EQ(linksText(entry, "latitude"), "-1");
        EXPECT_EQ(linksText(entry, "longitude"), "-1");
        EXPECT_EQ(linksText(entry, "userId"), users[i]) << i;
    }
}

TEST_F(PushAndServicesTest, ATappedPushOpensItsLinkAPushInFrontOnlyClearsTheBadge) {
    registerDevice();
    auto& application = base::Application::shared();
    application.raise(base::AppEvent::DidBecomeActive);
    application.raise(base::AppEvent::DidEnterBackground);
    application.setApplicationIconBadgeNumber(3);
    push(R"({"extern":"","link":"qv://room/123?rt=8"})", true);
    waitForPushes(1);
    EXPECT_EQ(delegate_->statesAtPush.back(), base::ApplicationState::Inactive);
    EXPECT_EQ(application.state(), base::ApplicationState::Active);
    EXPECT_EQ(navigator_->calls(), (std::vector<RecordingAppNavigator::Call>{{"navToRoom", {"123", "8", ""}}}));
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);

    navigator_->clear();
    application.setApplicationIconBadgeNumber(2);
    push(R"({"link":"qv://room/5?rt=0"})", false);
    waitForPushes(2);
    EXPECT_TRUE(navigator_->calls().empty()) << "nothing opens while the app is in front";
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);

    // "extern" wins over "link".
    application.raise(base::AppEvent::DidEnterBackground);
    push(R"({"extern":"qv://someonepage/77","link":"qv://room/5"})", true);
    waitForPushes(3);
    EXPECT_EQ(navigator_->calls(), (std::vector<RecordingAppNavigator::Call>{{"navToUserPage", {"77"}}}));
}

TEST_F(PushAndServicesTest, AForcedUpdateDropsPushesAndAnOpenRoomClosesFirst) {
    registerDevice();
    auto& application = base::Application::shared();
    auto forced = std::make_shared<VersionUpdateObject>();
    forced->type = VersionUpdateObject::Forced;
    QVApp::sharedApp().setVersionUpdateObj(forced);
    application.raise(base::AppEvent::DidEnterBackground);
    push(R"({"link":"qv://room/123?rt=8"})", true);
    waitForPushes(1);
    EXPECT_TRUE(navigator_->calls().empty());
    QVApp::sharedApp().setVersionUpdateObj(nullptr);

    auto nav = ui::NavigationController::create(std::make_shared<ui::ViewController>());
    auto room = std::make_shared<LinksRoomScreen>();
    nav->pushViewController(room, false);
    navigator_->setCurrentContentNav(nav);
    application.raise(base::AppEvent::DidEnterBackground);
    push(R"({"link":"qv://room/9?rt=3"})", true);
    waitForPushes(2);
    EXPECT_EQ(room->closed, 1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(navigator_->calls(), (std::vector<RecordingAppNavigator::Call>{{"navToRoom", {"9", "3", ""}}}));
}

TEST_F(PushAndServicesTest, APushWaitsWhileTheAppIsAwayAndArrivesWhenItRegistersAgain) {
    registerDevice();
    std::string deviceId = delegate_->deviceId;
    socket_.reset();  // the app is gone
    auto reply = postJson("__test/push", R"({"deviceId":")" + deviceId +
                                             R"(","payload":{"link":"qv://home"},"tapped":true})");
    EXPECT_EQ(linksText(reply, "delivered"), "0");
    EXPECT_EQ(linksText(reply, "queued"), "1");

    auto socket = base::LinkSocket::listen(base::AppFolders::dataRoot());
    ASSERT_TRUE(socket.ok());
    socket_ = std::move(socket.value());
    base::Application::shared().raise(base::AppEvent::DidEnterBackground);
    outside::RemoteNotifications::registerForRemoteNotifications();
    waitForPushes(1);
    EXPECT_EQ(navigator_->calls(), (std::vector<RecordingAppNavigator::Call>{{"switchToHomeTab", {"0"}}}));
}

TEST_F(PushAndServicesTest, APushOrLinkThatLaunchedTheAppOpensUnlessAnUpdateIsForced) {
    auto manager = APNSManager::shareInstance();
    auto launchedBy = [](base::ObjectPtr value, std::string_view key) {
        return base::Dictionary::make({{key, std::move(value)}});
    };
    auto push = base::Dictionary::make({{"extern", base::String::make(" qv://room/77?rt=3 ")}});
    base::Application::shared().setApplicationIconBadgeNumber(4);
    manager->didReceiveRemoteNotification(launchedBy(push, APNSManager::kLaunchOptionsRemoteNotificationKey), true);
    manager->didReceiveRemoteNotification(
        launchedBy(base::String::make("quenvar://someonepage/8"), APNSManager::kLaunchOptionsURLKey), true);
    EXPECT_EQ(navigator_->calls(), (std::vector<RecordingAppNavigator::Call>{{"navToRoom", {"77", "3", ""}},
                                                                              {"navToUserPage", {"8"}}}));
    EXPECT_EQ(base::Application::shared().applicationIconBadgeNumber(), 0);

    navigator_->clear();
    auto forced = std::make_shared<VersionUpdateObject>();
    forced->type = VersionUpdateObject::Forced;
    QVApp::sharedApp().setVersionUpdateObj(forced);
    manager->didReceiveRemoteNotification(launchedBy(push, APNSManager::kLaunchOptionsRemoteNotificationKey), true);
    manager->enterRoom("qv://home");
    EXPECT_TRUE(navigator_->calls().empty());
    QVApp::sharedApp().setVersionUpdateObj(nullptr);
}

TEST_F(PushAndServicesTest, TouristRemindersAreReplacedAtEachBackgroundEntryAndFireOnTheClock) {
    base::ScopedVirtualClock clock;
    auto& notifications = base::LocalNotifications::shared();
    auto manager = APNSManager::shareInstance();
    manager->updateLocationNotify();
    double start = base::Date::now()->timeIntervalSince1970();
    auto scheduled = notifications.scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(linksText(scheduled[0].userInfo, "key"), kQVDailyReminderTouristKey);
    EXPECT_EQ(scheduled[0].alertBody, kQVDailyReminderTouristText);
    EXPECT_DOUBLE_EQ(scheduled[0].fireDate, start + 86400);
    EXPECT_EQ(linksText(scheduled[1].userInfo, "key"), kQVWeekReminderTouristKey);
    EXPECT_EQ(scheduled[1].alertBody, kQVWeekReminderTouristText);
    EXPECT_DOUBLE_EQ(scheduled[1].fireDate, start + 604800);

    // Coming back and leaving again moves them.
    clock.advance(std::chrono::hours(10));
    manager->updateLocationNotify();
    scheduled = notifications.scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_DOUBLE_EQ(scheduled[0].fireDate, start + 36000 + 86400);

    manager->cancelOneLocalNotifications(kQVWeekReminderTouristKey);
    ASSERT_EQ(notifications.scheduledLocalNotifications().size(), 1u);
    manager->updateLocationNotify();
    clock.advance(std::chrono::seconds(86399));
    EXPECT_TRUE(delegate_->firedKeys.empty());
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(delegate_->firedKeys, std::vector<std::string>{std::string(kQVDailyReminderTouristKey)});
    EXPECT_EQ(notifications.scheduledLocalNotifications().size(), 1u);
}

TEST_F(PushAndServicesTest, ASignedInUserFollowingAtMostTwoGetsTheTwoDayReminderWithTheirName) {
    signInAndTell("10101");  // follows three
    auto profile = QVProfile::currentProfile();
    auto named = std::dynamic_pointer_cast<QVProfile>(profile->copy());
    named->username = base::String::make("看客老王");
    QVProfile::setCurrentProfile(named);
    auto& notifications = base::LocalNotifications::shared();
    notifications.cancelAllLocalNotifications();
    base::LocalNotification stale;
    stale.fireDate = base::Date::now()->timeIntervalSince1970() + 50;
    stale.userInfo = base::Dictionary::make({{"key", base::String::make("old")}});
    notifications.scheduleLocalNotification(stale);

    auto summaryArrived = [] { return MeHomeModel::shareInstace()->userId != nullptr; };
    MeHomeModel::shareInstace()->userId = nullptr;
    APNSManager::shareInstance()->updateLocationNotify();
    ASSERT_TRUE(runUntil([&] { return summaryArrived() && notifications.scheduledLocalNotifications().empty(); }));
    EXPECT_EQ(MeHomeModel::shareInstace()->follows, 3u);

    // Unfollowing one: the notification goes out before the caller hears of it.
    std::vector<std::string> order;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        "CancelAttentionActorNotification", nullptr, [&](const base::Notification& n) {
            order.push_back("notification " + linksText(base::Dictionary::make({{"id", n.object}}), "id"));
        });
    bool done = false;
    LiveHouseRequestManager::sendCancelAttention("10001", [&] {
        order.push_back("completion");
        done = true;
    }, [&](const base::Error&) { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(order, (std::vector<std::string>{"notification 10001", "completion"}));

    base::ScopedVirtualClock clock;
    double start = base::Date::now()->timeIntervalSince1970();
    APNSManager::shareInstance()->updateLocationNotify();
    ASSERT_TRUE(runUntil([&] { return notifications.scheduledLocalNotifications().size() == 1; }));
    auto reminder = notifications.scheduledLocalNotifications().front();
    EXPECT_EQ(linksText(reminder.userInfo, "key"), kQVDailyReminderLoginedKey);
    EXPECT_EQ(reminder.alertBody, "看客老王,今天不一起岚屿狂一下?");
    EXPECT_NEAR(reminder.fireDate, start + 172800, 1.0);
    EXPECT_EQ(MeHomeModel::shareInstace()->follows, 2u);
}

TEST_F(PushAndServicesTest, FollowAndUnfollowActForTheTokensUser) {
    session_->signInAs("10102");
    std::vector<std::string> seen;
    auto follow = base::NotificationCenter::defaultCenter().addObserver(
        "AttentionActorNotification", nullptr, [&](const base::Notification&) { seen.push_back("followed"); });
    bool done = false;
    std::optional<base::Error> failure;
    LiveHouseRequestManager::sendAttention("10002", [&] {
        seen.push_back("completion");
        done = true;
    }, [&](const base::Error& error) {
        failure = error;
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));
    ASSERT_FALSE(failure);
    EXPECT_EQ(seen, (std::vector<std::string>{"followed", "completion"}));

    done = false;
    bool completed = false;
    LiveHouseRequestManager::sendAttention("99999999", [&] { completed = true; }, [&](const base::Error& error) {
        failure = error;
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_TRUE(failure);
    EXPECT_FALSE(completed);
    EXPECT_EQ(seen.size(), 2u) << "a refused follow posts nothing";

    MeHomeModel::shareInstace()->follows = 0;
    done = false;
    QVMeRequestManager::getMeParam(nullptr, [&](const std::shared_ptr<MeHomeModel>& me) {
        EXPECT_EQ(me, MeHomeModel::shareInstace());
        done = true;
    }, [&](const base::Error&) { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(MeHomeModel::shareInstace()->follows, 1u);
    ASSERT_TRUE(MeHomeModel::shareInstace()->userId);
    EXPECT_EQ(MeHomeModel::shareInstace()->userId->utf8(), "10102");
}

TEST_F(PushAndServicesTest, SwitchesAreFetchedWhenMoreThanAnHourOldOrDatedInTheFuture) {
    auto fetches = [&] { return linksText(session_->hook("__test/switches"), "fetches"); };
    std::string before = fetches();
    auto& defaults = base::UserDefaults::standard();
    auto& manager = QVAppGlobalSwitchManager::shareManager();
    defaults.setObject(base::Date::now()->dateByAddingTimeInterval(-3600.9), kQVAppGlobalSwitchLastRequestDateKey);
    manager.sendAppGlobalRequest();
    testing_support::runFor(std::chrono::milliseconds(300));
    EXPECT_EQ(fetches(), before) << "3600.9 s is not yet due";

    postJson("__test/switches",
             R"({"switches":{"liveRedpack":true,"liveGift":false,"userShareTopic":"来看","ratio":15}})");
    UserGlobalSetting::setAppGlobalSwitchMsgLiveRedpack(false, true, base::String::make("旧的"), nullptr, nullptr,
                                                        nullptr, nullptr, nullptr, base::String::make("7"));
    defaults.setObject(base::Date::now()->dateByAddingTimeInterval(-3601), kQVAppGlobalSwitchLastRequestDateKey);
    manager.sendAppGlobalRequest();
    ASSERT_TRUE(runUntil([&] { return UserGlobalSetting::getLiveRedpack(); }));
    EXPECT_FALSE(UserGlobalSetting::getLiveGift());
    EXPECT_EQ(UserGlobalSetting::getLiveTopic(), nullptr) << "a missing text removes its key";
    ASSERT_TRUE(UserGlobalSetting::getUserShareTopic());
    EXPECT_EQ(UserGlobalSetting::getUserShareTopic()->utf8(), "来看");
    ASSERT_TRUE(UserGlobalSetting::getPersonalPackedRatio());
    EXPECT_EQ(UserGlobalSetting::getPersonalPackedRatio()->utf8(), "15");
    auto stamped = defaults.dateForKey(kQVAppGlobalSwitchLastRequestDateKey);
    ASSERT_TRUE(stamped);
    EXPECT_LT(std::abs(stamped->timeIntervalSinceNow()), 5.0);

    // Without "ratio" the old one stays; a future date is due.
    postJson("__test/switches", R"({"switches":{"liveRedpack":false}})");
    defaults.setObject(base::Date::now()->dateByAddingTimeInterval(86400), kQVAppGlobalSwitchLastRequestDateKey);
    manager.sendAppGlobalRequest();
    ASSERT_TRUE(runUntil([&] { return !UserGlobalSetting::getLiveRedpack(); }));
    EXPECT_EQ(UserGlobalSetting::getPersonalPackedRatio()->utf8(), "15");

    // A failed fetch stores nothing and leaves the date.
    postJson("__test/switches", R"({"fail":true})");
    auto old = base::Date::now()->dateByAddingTimeInterval(-7200);
    defaults.setObject(old, kQVAppGlobalSwitchLastRequestDateKey);
    std::string count = fetches();
    manager.sendAppGlobalRequest();
    ASSERT_TRUE(runUntil([&] { return fetches() != count; }));
    testing_support::runFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(defaults.dateForKey(kQVAppGlobalSwitchLastRequestDateKey)->isEqualToDate(*old));
    postJson("__test/switches", R"({"fail":false})");
}

} // namespace
