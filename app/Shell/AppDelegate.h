#pragma once

// The application delegate: the launch sequence (credentials, outside
// platforms, appearance, logger, analytics, window, root screen, launch
// cover, push, persistence, then the post-launch tasks at 2 s, the level
// images at 4 s and the frame effects at 8 s), the life-cycle handlers, the
// routing of opened links, the push token and pushes, and the orientations
// it allows. Main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/ApplicationDelegate.h"
#include "platform/ui/InterfaceOrientation.h"

namespace base {
class Dictionary;
class MutableDictionary;
}
namespace ui {
class Window;
}
class AppDelegateQVLaunchScreen;

class AppDelegate : public base::ApplicationDelegate, public std::enable_shared_from_this<AppDelegate> {
public:
    // The two analytics services' keys, from the configuration ("umengAppKey",
    // "talkingDataAppId"), so a build is given its own without a code change.
    static std::string umengAppKey();
    static std::string talkingDataAppId();

    AppDelegate();
    ~AppDelegate() override;

    // Hooks wired at start-up to features built apart: the share manager's
    // look at every opened link (a QQ share's return), and the level-badge
    // image check run 4 s after launch.
    static void setShareLinkObserver(std::function<void(const std::string& url)> observer);
    static void setLevelImageCheck(std::function<void()> check);

    // The launch sequence; true.
    bool didFinishLaunchingWithOptions(const std::shared_ptr<base::MutableDictionary>& launchOptions);
    const std::shared_ptr<ui::Window>& window() const { return window_; }
    // The delegate the app shell installed (null before, and in programs without one).
    static std::shared_ptr<AppDelegate> current();
    static void setCurrent(const std::shared_ptr<AppDelegate>& delegate);
    bool isSupportFullScreen() const { return isSupportFullScreen_; }
    void setIsSupportFullScreen(bool support) { isSupportFullScreen_ = support; }
    ui::InterfaceOrientationMask supportedInterfaceOrientationsForWindow() const;
    // What the launch did, step by step (the deferred tasks when they run).
    const std::vector<std::string>& launchTrace() const { return trace_; }

    void applicationDidBecomeActive() override;
    void applicationWillEnterForeground() override;
    void applicationDidEnterBackground() override;
    std::optional<bool> applicationOpenURL(const std::shared_ptr<base::URL>& url, const std::string& sourceApplication,
                                           const base::ObjectPtr& annotation) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(const std::shared_ptr<base::Data>& deviceToken) override;
    void didReceiveRemoteNotification(const std::shared_ptr<base::Dictionary>& userInfo) override;

    void qv_initAppearance();
    void qv_initLogger();
    void qv_initUMengTrack();
    void qv_initTDTrack();
    void qv_checkUpdate();

private:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<AppDelegateQVLaunchScreen> launchScreen_;
    bool isSupportFullScreen_ = false;
    std::vector<std::string> trace_;
};
