#include "platform/base/LocalNotifications.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/base/AppFolders.h"
#include "platform/base/Application.h"
#include "platform/base/Array.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Clock.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"

namespace base {
namespace {

double localNotificationNow() {
    auto since = Clock::wallClockNow().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

std::string localNotificationText(const Dictionary& entry, std::string_view key) {
    auto text = as<String>(entry.objectForKey(key));
    return text ? text->utf8() : std::string();
}

// A damaged file reads as no reminders; it is set aside for a person to look at.
std::vector<LocalNotification> loadLocalNotifications(const std::filesystem::path& file) {
    std::vector<LocalNotification> loaded;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return loaded;
    auto bytes = readWholeFile(file);
    auto parsed = bytes ? Json::parse(*bytes) : Result<ObjectPtr>(Error("base.local-notifications", 1, "unreadable"));
    auto list = parsed ? as<Array>(*parsed) : nullptr;
    if (!list) {
        spdlog::warn("local notifications: the stored list cannot be read; starting without reminders");
        setAsideDamagedFile(file);
        return loaded;
    }
    for (const auto& item : *list) {
        auto entry = as<Dictionary>(item);
        auto date = entry ? as<Number>(entry->objectForKey("fireDate")) : nullptr;
        if (!date || !std::isfinite(date->doubleValue())) continue;
        LocalNotification notification;
        notification.fireDate = date->doubleValue();
        notification.alertBody = localNotificationText(*entry, "alertBody");
        notification.soundName = localNotificationText(*entry, "soundName");
        if (auto info = as<Dictionary>(entry->objectForKey("userInfo"))) notification.userInfo = info;
        loaded.push_back(std::move(notification));
    }
    return loaded;
}

} // namespace

LocalNotifications& LocalNotifications::shared() {
    static NoDestructor<LocalNotifications> notifications;
    return *notifications;
}

LocalNotifications::LocalNotifications() = default;
LocalNotifications::~LocalNotifications() = default;

void LocalNotifications::follow() {
    auto file = AppFolders::library() / kFileName;
    if (file == file_) return;
    file_ = file;
    scheduled_ = loadLocalNotifications(file_);
    std::stable_sort(scheduled_.begin(), scheduled_.end(),
                     [](const auto& a, const auto& b) { return a.fireDate < b.fireDate; });
    arm();
}

void LocalNotifications::save() {
    std::vector<ObjectPtr> items;
    for (const auto& notification : scheduled_) {
        auto entry = MutableDictionary::make();
        entry->setObjectForKey(Number::make(notification.fireDate), "fireDate");
        entry->setObjectForKey(String::make(notification.alertBody), "alertBody");
        entry->setObjectForKey(String::make(notification.soundName), "soundName");
        if (notification.userInfo) entry->setObjectForKey(notification.userInfo, "userInfo");
        items.push_back(entry);
    }
    auto text = Json::write(Array::make(std::move(items)));
    if (!text) {
        spdlog::warn("local notifications: a reminder holds what cannot be stored");
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    if (auto written = writeFileAtomically(file_, *text); !written) {
        spdlog::warn("local notifications: cannot store the reminders");
    }
}

void LocalNotifications::arm() {
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
    if (scheduled_.empty()) return;
    double wait = std::max(0.0, scheduled_.front().fireDate - localNotificationNow());
    auto delay = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(wait));
    timer_ = Timer::scheduled(delay, false, [](Timer&) { LocalNotifications::shared().fireDue(); });
}

void LocalNotifications::scheduleLocalNotification(LocalNotification notification) {
    follow();
    auto at = std::upper_bound(scheduled_.begin(), scheduled_.end(), notification.fireDate,
                               [](double date, const LocalNotification& other) { return date < other.fireDate; });
    scheduled_.insert(at, std::move(notification));
    save();
    arm();
}

std::vector<LocalNotification> LocalNotifications::scheduledLocalNotifications() {
    follow();
    return scheduled_;
}

void LocalNotifications::cancelAllLocalNotifications() {
    follow();
    scheduled_.clear();
    save();
    arm();
}

bool LocalNotifications::cancelFirstLocalNotificationWithKey(std::string_view key) {
    follow();
    auto found = std::find_if(scheduled_.begin(), scheduled_.end(), [key](const LocalNotification& n) {
        return n.userInfo && localNotificationText(*n.userInfo, "key") == key;
    });
    if (found == scheduled_.end()) return false;
    scheduled_.erase(found);
    save();
    arm();
    return true;
}

void LocalNotifications::fireDue() {
    follow();
    double now = localNotificationNow();
    std::vector<LocalNotification> due;
    while (!scheduled_.empty() && scheduled_.front().fireDate <= now) {
        due.push_back(std::move(scheduled_.front()));
        scheduled_.erase(scheduled_.begin());
    }
    if (!due.empty()) save();
    arm();
    for (auto& notification : due) {
        spdlog::info("local notification fired");
        Application::shared().didReceiveLocalNotification(
            notification.userInfo ? notification.userInfo->mutableCopy() : MutableDictionary::make());
    }
}

} // namespace base
