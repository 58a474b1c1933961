#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"

namespace base {

class Data;
class Dictionary;
struct Error;
class URL;

// Told about each life-cycle event on the main thread, just before the
// matching notification goes out. Every method is optional.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    virtual void applicationDidFinishLaunching() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationWillTerminate() {}
    virtual void applicationDidReceiveMemoryWarning() {}
    // A link another app opened in this one (its callback after a sign-in,
    // a share or a payment), with the opening app's identifier and whatever
    // it attached. Answers whether the link was handled; nothing when the
    // delegate does not take links.
    virtual std::optional<bool> applicationOpenURL(const std::shared_ptr<URL>& url,
                                                   const std::string& sourceApplication,
                                                   const ObjectPtr& annotation) {
        (void)url;
        (void)sourceApplication;
        (void)annotation;
        return std::nullopt;
    }
    // The device's push token (32 bytes), after registering for pushes.
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(const std::shared_ptr<Data>& deviceToken) {
        (void)deviceToken;
    }
    virtual void didFailToRegisterForRemoteNotificationsWithError(const Error& error) { (void)error; }
    // A push, in the application state of the moment it arrived (not active
    // when the user opened it from outside).
    virtual void didReceiveRemoteNotification(const std::shared_ptr<Dictionary>& userInfo) { (void)userInfo; }
    // A local notification that fired.
    virtual void didReceiveLocalNotification(const std::shared_ptr<Dictionary>& userInfo) { (void)userInfo; }
};

} // namespace base
