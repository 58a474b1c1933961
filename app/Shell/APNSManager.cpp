#include "app/Shell/APNSManager.h"

#include <spdlog/spdlog.h>

#include "app/HomeSource/HomeBaseViewController.h"
#include "app/LiveHouse/QVRoomViewController.h"
#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/Me/MeHomeModel.h"
#include "app/Me/QVMeRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/QVRouter.h"
#include "app/QVCore/VersionUpdateObject.h"
#include "platform/base/Application.h"
#include "platform/base/Clock.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/LocalNotifications.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/outside/RemoteNotifications.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"

namespace {

std::string apnsTrimmed(std::string_view text) {
    constexpr std::string_view kApnsBlank = " \t\r\n";
    std::size_t start = text.find_first_not_of(kApnsBlank);
    if (start == std::string_view::npos) return {};
    std::size_t end = text.find_last_not_of(kApnsBlank);
    return std::string(text.substr(start, end - start + 1));
}

std::string apnsText(const base::Dictionary& dictionary, std::string_view key) {
    auto text = dictionary.objectForKeyAs<base::String>(key);
    return text ? text->utf8() : std::string();
}

double apnsWallSeconds() {
    return std::chrono::duration<double>(base::Clock::wallClockNow().time_since_epoch()).count();
}

} // namespace

APNSManager::APNSManager(Passkey) {}
APNSManager::~APNSManager() = default;

std::shared_ptr<APNSManager> APNSManager::shareInstance() {
    static const std::shared_ptr<APNSManager> manager = [] {
        auto made = std::make_shared<APNSManager>(Passkey{});
        made->observe();
        return made;
    }();
    return manager;
}

void APNSManager::observe() {
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<APNSManager> weak = weak_from_this();
    observers_.push_back(center.addObserver(std::string(QVLoginSignInCompletionNotification), nullptr,
                                            [weak](const base::Notification&) {
                                                if (auto self = weak.lock()) self->appUserLoginStatusChangedNotification();
                                            }));
    observers_.push_back(center.addObserver(std::string(QVLoginSignOutCompletionNotification), nullptr,
                                            [weak](const base::Notification&) {
                                                if (auto self = weak.lock()) self->appUserSignedOut();
                                            }));
}

void APNSManager::registerUserNotificationSettings() { outside::RemoteNotifications::registerForRemoteNotifications(); }

std::string APNSManager::deviceIdFromToken(const base::Data& token) {
    return outside::RemoteNotifications::hexString(token);
}

void APNSManager::registerDeviceId(std::string deviceId) {
    deviceId_ = std::move(deviceId);
    deviceIdKnown_ = true;
    submit2server();
}

void APNSManager::submit2server() {
    if (!deviceIdKnown_) return;
    auto parameters = base::Dictionary::make({{"deviceId", base::String::make(deviceId_)},
                                              {"v", base::String::make("1")},
                                              {"latitude", base::String::make("-1")},
                                              {"longitude", base::String::make("-1")}});
    registration_ = BaseRequest::sendPostRequestWithMethod(
        "v1/ios-push/register", parameters,
        [](const base::ObjectPtr&, const base::ObjectPtr&, const std::optional<base::Error>& error) {
            if (error) {
                spdlog::warn("regiser device failed. {}", error->code);
            } else {
                spdlog::info("regiser device succeed . ");
            }
        });
}

void APNSManager::appUserLoginStatusChangedNotification() {
    submit2server();
    updateLocationNotify();
}

// The device goes back to the tourist, so the old account's pushes stop.
void APNSManager::appUserSignedOut() { submit2server(); }

bool APNSManager::forcedUpdatePending() {
    auto record = QVApp::sharedApp().versionUpdateObj();
    return record && record->type == VersionUpdateObject::Forced;
}

std::string APNSManager::linkOfPush(const base::Dictionary& payload) {
    std::string link = apnsText(payload, "extern");
    return link.empty() ? apnsText(payload, "link") : link;
}

void APNSManager::didReceiveRemoteNotification(const std::shared_ptr<base::Dictionary>& params, bool isLaunchOptions) {
    auto& application = base::Application::shared();
    if (!params) {
        application.setApplicationIconBadgeNumber(0);
        return;
    }
    if (isLaunchOptions) {
        if (auto push = params->objectForKeyAs<base::Dictionary>(kLaunchOptionsRemoteNotificationKey)) {
            currentActiveURL_ = linkOfPush(*push);
            active(currentActiveId_, currentActiveURL_, true, true);
        } else if (auto url = params->objectForKey(kLaunchOptionsURLKey)) {
            if (auto link = std::dynamic_pointer_cast<base::URL>(url)) {
                enterRoom(link->absoluteString());
            } else if (auto text = std::dynamic_pointer_cast<base::String>(url)) {
                enterRoom(text->utf8());
            }
        }
    } else {
        currentActiveURL_ = linkOfPush(*params);
        // Only a push the user opened from outside is followed.
        if (application.state() != base::ApplicationState::Active) {
            active(currentActiveId_, currentActiveURL_, false, true);
        }
    }
    application.setApplicationIconBadgeNumber(0);
}

void APNSManager::active(const std::string&, const std::string& url, bool, bool) {
    std::string link = apnsTrimmed(url);
    if (link.empty() || forcedUpdatePending()) return;
    dissmissWindow();
    auto navigator = QVApp::sharedApp().navigator();
    if (auto nav = navigator ? navigator->currentContentNav() : nullptr) {
        if (auto room = std::dynamic_pointer_cast<QVRoomViewController>(nav->topViewController())) {
            room->closeController();
            nav->popViewController(false);
        }
        const auto& stack = nav->viewControllers();
        if (auto home = stack.empty() ? nullptr : std::dynamic_pointer_cast<HomeBaseViewController>(stack.front())) {
            if (home->isSearching()) home->endSearch();
        }
    }
    QVRouter::openURL(link);
}

void APNSManager::enterRoom(const std::string& url) {
    if (forcedUpdatePending()) return;
    dissmissWindow();
    QVRouter::openURL(url);
}

void APNSManager::enterRoom2(const std::string& url) { enterRoom(url); }

void APNSManager::dissmissWindow() {
    auto& alerts = ui::AlertCenter::shared();
    if (auto entry = alerts.current(); entry && !entry->dismissing) {
        int cancel = -1;
        for (std::size_t i = 0; i < entry->content.buttons.size(); ++i) {
            if (entry->content.buttons[i].style == ui::AlertActionStyle::Cancel) cancel = static_cast<int>(i);
        }
        alerts.dismiss(entry, cancel, true);
    }
    auto navigator = QVApp::sharedApp().navigator();
    if (!navigator) return;
    // Copies: a dismissal may make its owner drop its entry.
    auto sheets = navigator->actionSheetArray();
    for (const auto& sheet : sheets) {
        if (sheet) sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), true);
    }
    auto alertViews = navigator->alertViewArray();
    for (const auto& alert : alertViews) {
        if (alert) alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), true);
    }
}

void APNSManager::scheduleReminder(std::string_view key, std::string text, double seconds) {
    base::LocalNotification reminder;
    reminder.fireDate = apnsWallSeconds() + seconds;
    reminder.alertBody = std::move(text);
    reminder.soundName = "default";
    reminder.userInfo = base::Dictionary::make({{"key", base::String::make(key)}});
    base::LocalNotifications::shared().scheduleLocalNotification(std::move(reminder));
}

void APNSManager::updateLocationNotify() {
    auto user = QVApp::sharedApp().currentUser();
    if (user && user->isLogined()) {
        std::weak_ptr<APNSManager> weak = weak_from_this();
        summary_ = QVMeRequestManager::getMeParam(
            nullptr,
            [weak](const std::shared_ptr<MeHomeModel>& summary) {
                auto self = weak.lock();
                if (!self) return;
                base::LocalNotifications::shared().cancelAllLocalNotifications();
                if (summary && summary->follows <= 2) {
                    auto current = QVApp::sharedApp().currentUser();
                    auto name = current ? current->userName() : nullptr;
                    std::string text(kQVDailyReminderLoginedText);
                    text.replace(text.find("%@"), 2, name ? name->utf8() : std::string());
                    scheduleReminder(kQVDailyReminderLoginedKey, std::move(text), kQVDailyReminderLoginedSeconds);
                }
            },
            [](const base::Error&) { spdlog::info("reminders: the summary did not come; the old ones stay"); });
        return;
    }
    auto& notifications = base::LocalNotifications::shared();
    notifications.cancelAllLocalNotifications();
    scheduleReminder(kQVDailyReminderTouristKey, std::string(kQVDailyReminderTouristText),
                     kQVDailyReminderTouristSeconds);
    scheduleReminder(kQVWeekReminderTouristKey, std::string(kQVWeekReminderTouristText), kQVWeekReminderTouristSeconds);
}

void APNSManager::cancelOneLocalNotifications(std::string_view name) {
    base::LocalNotifications::shared().cancelFirstLocalNotificationWithKey(name);
}
