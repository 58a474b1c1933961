#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/AppEvent.h"
#include "platform/base/Object.h"

namespace base {

class ApplicationDelegate;
class Data;
class Dictionary;
struct Error;
class SignalWatcher;
class URL;
template <class T>
class NoDestructor;

enum class ApplicationState { Active, Inactive, Background };

struct SignalHandlingOptions {
    // After going to the background on SIGTSTP, stop the process as the
    // terminal asked (SIGCONT brings it back to the foreground).
    bool stopProcessOnSuspend = true;
};

// The process as an application: its life-cycle state and the events that
// change it. Events come from the window, from signals and from tests, and are
// delivered on the main thread: first to the delegate, then as notifications
// on the default center.
class Application {
public:
    static Application& shared();

    // Delivers the event on the main thread (at once when called there,
    // otherwise through the main run loop). The order the phone guarantees is
    // kept: entering the background from the active state resigns active
    // first, and becoming active from the background enters the foreground
    // first.
    void raise(AppEvent event);
    ApplicationState state() const { return state_.load(); }
    // From the delivery of DidFinishLaunching on.
    bool hasFinishedLaunching() const { return finishedLaunching_.load(); }

    // Hands a link another app opened in this one to the delegate, on the
    // main thread (at once when called there, otherwise through the main run
    // loop). `answered`, when given, receives the delegate's answer there
    // (nothing without a delegate that takes links).
    void openURL(std::shared_ptr<URL> url, std::string sourceApplication, ObjectPtr annotation = nullptr,
                 std::function<void(std::optional<bool>)> answered = nullptr);

    void setDelegate(std::weak_ptr<ApplicationDelegate> delegate);

    // SIGINT and SIGTERM: will-terminate, then the main run loop stops.
    // SIGUSR1: memory warning. SIGTSTP / SIGCONT: background / foreground.
    // The handlers only write to a pipe; a helper thread hands the events to
    // the main run loop. Returns false if the handlers could not be set.
    bool installSignalHandlers(SignalHandlingOptions options = {});
    void uninstallSignalHandlers();

    // Hands a URL to whatever the desktop opens it with ("tel:", store and
    // update links). Each is recorded (for tests); xdg-open gets it only when
    // the device setting "openExternalURLs" is on. False for an empty URL or
    // when the opener could not be started.
    bool openURL(const std::string& url);
    std::vector<std::string> openedURLs() const;
    void clearOpenedURLs();

    // Pushes: the push client hands the device token (or the failure) and
    // each arriving push here; the delegate hears of them on the main thread
    // (at once when called there, otherwise through the main run loop).
    void didRegisterForRemoteNotifications(std::shared_ptr<Data> deviceToken);
    void didFailToRegisterForRemoteNotifications(Error error);
    void didReceiveRemoteNotification(std::shared_ptr<Dictionary> userInfo);
    void didReceiveLocalNotification(std::shared_ptr<Dictionary> userInfo);
    // The number on the app's icon (0: none).
    std::int64_t applicationIconBadgeNumber() const { return badgeNumber_.load(); }
    void setApplicationIconBadgeNumber(std::int64_t number) { badgeNumber_.store(number < 0 ? 0 : number); }
    // Whether the screen is kept awake (the idle timer off) while the app shows.
    bool isIdleTimerDisabled() const { return idleTimerDisabled_.load(); }
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_.store(disabled); }

private:
    friend class NoDestructor<Application>;
    Application();
    ~Application();

    void deliver(AppEvent event);
    void handleSignal(int signal);

    std::shared_ptr<ApplicationDelegate> currentDelegate();

    std::atomic<ApplicationState> state_{ApplicationState::Inactive};
    std::atomic<bool> finishedLaunching_{false};
    std::atomic<std::int64_t> badgeNumber_{0};
    std::atomic<bool> idleTimerDisabled_{false};
    std::mutex mutex_;  // delegate, signal watcher, options
    std::weak_ptr<ApplicationDelegate> delegate_;
    std::unique_ptr<SignalWatcher> signals_;
    SignalHandlingOptions signalOptions_;
    mutable std::mutex urlMutex_;
    std::vector<std::string> openedURLs_;
};

} // namespace base
