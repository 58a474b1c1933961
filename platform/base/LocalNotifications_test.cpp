#include "platform/base/LocalNotifications.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/base/AppFolders.h"
#include "platform/base/Application.h"
#include "platform/base/ApplicationDelegate.h"
#include "platform/base/Clock.h"
#include "platform/base/Dictionary.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"

namespace base {
namespace {

using namespace std::chrono_literals;

class LocalNotificationsRecorder : public ApplicationDelegate {
public:
    void didReceiveLocalNotification(const std::shared_ptr<Dictionary>& userInfo) override {
        auto key = userInfo ? as<String>(userInfo->objectForKey("key")) : nullptr;
        fired.push_back(key ? key->utf8() : "");
    }
    std::vector<std::string> fired;
};

double localNotificationsTestNow() {
    return std::chrono::duration<double>(Clock::wallClockNow().time_since_epoch()).count();
}

LocalNotification localNotificationsTestReminder(double in, std::string key, std::string text = "提醒") {
    LocalNotification reminder;
    reminder.fireDate = localNotificationsTestNow() + in;
    reminder.alertBody = std::move(text);
    reminder.soundName = "default";
    reminder.userInfo = Dictionary::make({{"key", String::make(key)}});
    return reminder;
}

std::vector<std::string> localNotificationsKeys(const std::vector<LocalNotification>& list) {
    std::vector<std::string> keys;
    for (const auto& n : list) keys.push_back(as<String>(n.userInfo->objectForKey("key"))->utf8());
    return keys;
}

class LocalNotificationsTest : public ::testing::Test {
protected:
    LocalNotificationsTest() { Application::shared().setDelegate(recorder_); }
    ~LocalNotificationsTest() override { Application::shared().setDelegate({}); }

    ScopedVirtualClock clock_;
    testing::ScopedDataRoot root_;
    std::shared_ptr<LocalNotificationsRecorder> recorder_ = std::make_shared<LocalNotificationsRecorder>();
};

TEST_F(LocalNotificationsTest, KeptInDateOrderCancelledByKeyAndFiredOnTheClock) {
    auto& notifications = LocalNotifications::shared();
    notifications.scheduleLocalNotification(localNotificationsTestReminder(604800, "week"));
    notifications.scheduleLocalNotification(localNotificationsTestReminder(86400, "day"));
    notifications.scheduleLocalNotification(localNotificationsTestReminder(86400, "day"));
    EXPECT_EQ(localNotificationsKeys(notifications.scheduledLocalNotifications()),
              (std::vector<std::string>{"day", "day", "week"}));
    EXPECT_TRUE(notifications.cancelFirstLocalNotificationWithKey("day"));
    EXPECT_FALSE(notifications.cancelFirstLocalNotificationWithKey("none"));
    EXPECT_EQ(localNotificationsKeys(notifications.scheduledLocalNotifications()),
              (std::vector<std::string>{"day", "week"}));

    clock_.advance(86399s);
    EXPECT_TRUE(recorder_->fired.empty());
    clock_.advance(1s);
    EXPECT_EQ(recorder_->fired, std::vector<std::string>{"day"});
    clock_.advance(518400s);
    EXPECT_EQ(recorder_->fired, (std::vector<std::string>{"day", "week"}));
    EXPECT_TRUE(notifications.scheduledLocalNotifications().empty());
}

TEST_F(LocalNotificationsTest, OutliveTheProcessAndADamagedFileReadsAsNone) {
    auto& notifications = LocalNotifications::shared();
    notifications.scheduleLocalNotification(localNotificationsTestReminder(100, "kept", "今天不一起岚屿狂一下?"));
    auto home = AppFolders::dataRoot();
    {
        testing::ScopedDataRoot other;
        EXPECT_TRUE(notifications.scheduledLocalNotifications().empty()) << "another data root, other reminders";
    }
    AppFolders::setDataRoot(home);
    auto back = notifications.scheduledLocalNotifications();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].alertBody, "今天不一起岚屿狂一下?");
    EXPECT_EQ(back[0].soundName, "default");

    {
        testing::ScopedDataRoot damaged;
        std::filesystem::create_directories(AppFolders::library());
        std::ofstream(AppFolders::library() / LocalNotifications::kFileName) << "[{\"fireDate\": tru";
        EXPECT_TRUE(notifications.scheduledLocalNotifications().empty());
        notifications.scheduleLocalNotification(localNotificationsTestReminder(5, "fresh"));
        EXPECT_EQ(notifications.scheduledLocalNotifications().size(), 1u);
        notifications.cancelAllLocalNotifications();
    }
    AppFolders::setDataRoot(home);
    notifications.cancelAllLocalNotifications();
}

} // namespace
} // namespace base
