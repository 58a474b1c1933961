#pragma once

// The push manager: registers the device for pushes and with the platform,
// turns a push (at launch or while running) and an app link from another app
// into a router call, and keeps the local reminders that call the user back
// after a day, two days or a week away. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/NotificationCenter.h"

namespace base {
class Data;
class Dictionary;
} // namespace base

class BaseRequest;

inline constexpr std::string_view kQVDailyReminderTouristKey = "dailyReminder4tourist";
inline constexpr std::string_view kQVWeekReminderTouristKey = "weekReminder4tourist";
inline constexpr std::string_view kQVDailyReminderLoginedKey = "dailyReminder4logined";
inline constexpr std::string_view kQVDailyReminderTouristText = "今天不一起岚屿狂一下?";
inline constexpr std::string_view kQVWeekReminderTouristText = "你已经很久没有岚一起屿了，快来看看有什么好东西吧!";
// "%@" is the user's name.
inline constexpr std::string_view kQVDailyReminderLoginedText = "%@,今天不一起岚屿狂一下?";
inline constexpr double kQVDailyReminderTouristSeconds = 86400;
inline constexpr double kQVWeekReminderTouristSeconds = 604800;
inline constexpr double kQVDailyReminderLoginedSeconds = 172800;

class APNSManager : public std::enable_shared_from_this<APNSManager> {
    struct Passkey {};

public:
    explicit APNSManager(Passkey);
    ~APNSManager();

    static std::shared_ptr<APNSManager> shareInstance();

    // Asks for push permission and the device token (the application
    // delegate receives it and hands it to registerDeviceId).
    static void registerUserNotificationSettings();
    // The token's bytes as 64 lower-case hexadecimal digits.
    static std::string deviceIdFromToken(const base::Data& token);

    const std::string& deviceId() const { return deviceId_; }
    const std::string& currentActiveURL() const { return currentActiveURL_; }
    const std::string& silentRoomId() const { return silentRoomId_; }
    void setSilentRoomID(std::string roomId) { silentRoomId_ = std::move(roomId); }

    // Stores the device id and registers it with the platform.
    void registerDeviceId(std::string deviceId);
    // POST "v1/ios-push/register" (only once the device id is known).
    void submit2server();

    // A push: with `isLaunchOptions` the options the app was launched with
    // (holding "UIApplicationLaunchOptionsRemoteNotificationKey" or
    // "UIApplicationLaunchOptionsURLKey"), otherwise the push's payload.
    void didReceiveRemoteNotification(const std::shared_ptr<base::Dictionary>& params, bool isLaunchOptions);
    // Opens a link (a push's or a launch's): closes pop-ups and an open
    // live-house room first; nothing while a forced update is pending.
    void active(const std::string& activeId, const std::string& url, bool isLaunch, bool isPush);
    // An app link another app handed over ("quenvar" and "qv" schemes).
    void enterRoom(const std::string& url);
    void enterRoom2(const std::string& url);
    // Dismisses every alert and action sheet with its cancel button.
    void dissmissWindow();

    // Replaces the reminders as a whole (at each background entry and sign-in).
    void updateLocationNotify();
    void cancelOneLocalNotifications(std::string_view name);

    static constexpr std::string_view kLaunchOptionsRemoteNotificationKey =
        "UIApplicationLaunchOptionsRemoteNotificationKey";
    static constexpr std::string_view kLaunchOptionsURLKey = "UIApplicationLaunchOptionsURLKey";

private:
    void observe();
    void appUserLoginStatusChangedNotification();
    void appUserSignedOut();
    static bool forcedUpdatePending();
    static std::string linkOfPush(const base::Dictionary& payload);
    static void scheduleReminder(std::string_view key, std::string text, double seconds);

    std::string deviceId_;
    bool deviceIdKnown_ = false;
    std::string currentActiveURL_;
    std::string currentActiveId_;
    std::string silentRoomId_;
    std::shared_ptr<BaseRequest> registration_;
    std::shared_ptr<BaseRequest> summary_;
    std::vector<base::ObserverToken> observers_;
};
