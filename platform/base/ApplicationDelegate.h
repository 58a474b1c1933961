#pragma once

namespace base {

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
};

} // namespace base
