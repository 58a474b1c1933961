#include "platform/base/Application.h"

#include <csignal>

#include "platform/base/ApplicationDelegate.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/SignalWatcher.h"
#include "platform/base/URL.h"

namespace base {
namespace {

void tellDelegate(ApplicationDelegate& delegate, AppEvent event) {
    switch (event) {
    case AppEvent::DidFinishLaunching: delegate.applicationDidFinishLaunching(); return;
    case AppEvent::DidBecomeActive: delegate.applicationDidBecomeActive(); return;
    case AppEvent::WillResignActive: delegate.applicationWillResignActive(); return;
    case AppEvent::DidEnterBackground: delegate.applicationDidEnterBackground(); return;
    case AppEvent::WillEnterForeground: delegate.applicationWillEnterForeground(); return;
    case AppEvent::WillTerminate: delegate.applicationWillTerminate(); return;
    case AppEvent::DidReceiveMemoryWarning: delegate.applicationDidReceiveMemoryWarning(); return;
    }
}

} // namespace

Application::Application() = default;
Application::~Application() = default;

Application& Application::shared() {
    static NoDestructor<Application> application;
    return *application;
}

void Application::setDelegate(std::weak_ptr<ApplicationDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

void Application::raise(AppEvent event) {
    if (!RunLoop::isMainThread()) {
        RunLoop::main().post([this, event] { raise(event); });
        return;
    }
    const ApplicationState before = state();
    if (event == AppEvent::DidEnterBackground && before == ApplicationState::Active)
        deliver(AppEvent::WillResignActive);
    if (event == AppEvent::DidBecomeActive && before == ApplicationState::Background)
        deliver(AppEvent::WillEnterForeground);
    deliver(event);
}

void Application::openURL(std::shared_ptr<URL> url, std::string sourceApplication, ObjectPtr annotation,
                          std::function<void(std::optional<bool>)> answered) {
    if (!RunLoop::isMainThread()) {
        RunLoop::main().post([this, url = std::move(url), source = std::move(sourceApplication),
                              annotation = std::move(annotation), answered = std::move(answered)]() mutable {
            openURL(std::move(url), std::move(source), std::move(annotation), std::move(answered));
        });
        return;
    }
    std::shared_ptr<ApplicationDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        delegate = delegate_.lock();
    }
    std::optional<bool> answer;
    if (delegate && url) answer = delegate->applicationOpenURL(url, sourceApplication, annotation);
    if (answered) answered(answer);
}

void Application::deliver(AppEvent event) {
    switch (event) {
    case AppEvent::DidBecomeActive: state_.store(ApplicationState::Active); break;
    case AppEvent::WillResignActive:
    case AppEvent::WillEnterForeground: state_.store(ApplicationState::Inactive); break;
    case AppEvent::DidEnterBackground: state_.store(ApplicationState::Background); break;
    case AppEvent::DidFinishLaunching: finishedLaunching_.store(true); break;
    case AppEvent::WillTerminate:
    case AppEvent::DidReceiveMemoryWarning: break;
    }
    std::shared_ptr<ApplicationDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        delegate = delegate_.lock();
    }
    if (delegate) tellDelegate(*delegate, event);
    NotificationCenter::defaultCenter().post(std::string(notificationName(event)));
}

bool Application::installSignalHandlers(SignalHandlingOptions options) {
    std::lock_guard lock(mutex_);
    signalOptions_ = options;
    if (signals_) return true;
    signals_ = SignalWatcher::start({SIGINT, SIGTERM, SIGUSR1, SIGTSTP, SIGCONT}, [this](int signal) {
        RunLoop::main().post([this, signal] { handleSignal(signal); });
    });
    return signals_ != nullptr;
}

void Application::uninstallSignalHandlers() {
    std::unique_ptr<SignalWatcher> watcher;
    {
        std::lock_guard lock(mutex_);
        watcher = std::move(signals_);
    }
    watcher.reset();  // joins the helper thread outside the lock
}

void Application::handleSignal(int signal) {
    switch (signal) {
    case SIGINT:
    case SIGTERM:
        raise(AppEvent::WillTerminate);
        RunLoop::main().stop();
        return;
    case SIGUSR1: raise(AppEvent::DidReceiveMemoryWarning); return;
    case SIGTSTP: {
        raise(AppEvent::DidEnterBackground);
        bool stopProcess = false;
        {
            std::lock_guard lock(mutex_);
            stopProcess = signalOptions_.stopProcessOnSuspend;
        }
        if (stopProcess) ::raise(SIGSTOP);
        return;
    }
    case SIGCONT:
        if (state() == ApplicationState::Background) raise(AppEvent::DidBecomeActive);
        return;
    default: return;
    }
}

} // namespace base
