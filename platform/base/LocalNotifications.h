#pragma once

// Local notifications: one-shot reminders at an absolute wall-clock date,
// kept in an atomically written file under Library (so they outlive the
// process) and fired on the process clock. A fired notification is logged
// (never its text) and handed to the application delegate; it is then no
// longer scheduled. Main thread only.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class Dictionary;
class Timer;
template <class T>
class NoDestructor;

struct LocalNotification {
    double fireDate = 0;  // seconds since 1970
    std::string alertBody;
    std::string soundName;  // "" for none; "default" for the default sound
    std::shared_ptr<Dictionary> userInfo;
};

class LocalNotifications {
public:
    static LocalNotifications& shared();
    static constexpr std::string_view kFileName = "LocalNotifications.json";

    void scheduleLocalNotification(LocalNotification notification);
    // In firing order (the earliest first; equal dates in scheduling order).
    std::vector<LocalNotification> scheduledLocalNotifications();
    void cancelAllLocalNotifications();
    // Cancels the first scheduled one whose user info's "key" is `key`;
    // false when there is none.
    bool cancelFirstLocalNotificationWithKey(std::string_view key);

    // Fires what is due now (the timer does this by itself).
    void fireDue();

private:
    friend class NoDestructor<LocalNotifications>;
    LocalNotifications();
    ~LocalNotifications();
    void follow();   // (re)loads when the data root moved
    void save();
    void arm();

    std::filesystem::path file_;
    std::vector<LocalNotification> scheduled_;
    std::shared_ptr<Timer> timer_;
};

} // namespace base
