#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"

namespace base {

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
};

} // namespace base
