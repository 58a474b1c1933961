#pragma once

// The launcher's application delegate until the app shell's own exists: it
// shows every opened link to the share manager first, then hands links of the app's own schemes to the push manager and every other
// link another app opens in this one to the outside-platform manager; it
// passes the push token and pushes to the push manager, reschedules the
// reminders on entering the background and refreshes the feature switches
// (and clears the badge) on becoming active.

#include "platform/base/ApplicationDelegate.h"

class LaunchLinkDelegate : public base::ApplicationDelegate {
public:
    std::optional<bool> applicationOpenURL(const std::shared_ptr<base::URL>& url, const std::string& sourceApplication,
                                           const base::ObjectPtr& annotation) override;
    void applicationDidBecomeActive() override;
    void applicationDidEnterBackground() override;
    void didRegisterForRemoteNotificationsWithDeviceToken(const std::shared_ptr<base::Data>& deviceToken) override;
    void didReceiveRemoteNotification(const std::shared_ptr<base::Dictionary>& userInfo) override;
};
