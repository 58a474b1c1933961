#include "platform/base/Application.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/ApplicationDelegate.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"

namespace base {
namespace {

using namespace std::chrono_literals;

constexpr Duration kApplicationGuard = 10s;  // only reached when something is broken

// Records the life-cycle notifications on the default center.
class LifeCycleRecorder {
public:
    LifeCycleRecorder() {
        for (const char* name :
             {ApplicationDidFinishLaunchingNotification, ApplicationDidBecomeActiveNotification,
              ApplicationWillResignActiveNotification, ApplicationDidEnterBackgroundNotification,
              ApplicationWillEnterForegroundNotification, ApplicationWillTerminateNotification,
              ApplicationDidReceiveMemoryWarningNotification})
            tokens_.push_back(
                NotificationCenter::defaultCenter().addObserver(name, nullptr, [this](const Notification& n) {
                    EXPECT_TRUE(RunLoop::isMainThread());
                    names.push_back(n.name);
                }));
    }
    std::vector<std::string> names;

private:
    std::vector<ObserverToken> tokens_;
};

// Puts the shared application into a known state before a test.
void makeActive() {
    Application::shared().raise(AppEvent::DidBecomeActive);
    ASSERT_EQ(Application::shared().state(), ApplicationState::Active);
}

TEST(ApplicationTest, EachEventPostsItsNotificationAndSetsTheState) {
    const struct {
        ApplicationState from;
        AppEvent event;
        std::vector<std::string> posted;
        ApplicationState after;
    } cases[] = {
        {ApplicationState::Active, AppEvent::WillResignActive, {ApplicationWillResignActiveNotification},
         ApplicationState::Inactive},
        {ApplicationState::Inactive, AppEvent::DidBecomeActive, {ApplicationDidBecomeActiveNotification},
         ApplicationState::Active},
        {ApplicationState::Inactive, AppEvent::DidEnterBackground, {ApplicationDidEnterBackgroundNotification},
         ApplicationState::Background},
        // Order the phone guarantees: resign before background...
        {ApplicationState::Active,
         AppEvent::DidEnterBackground,
         {ApplicationWillResignActiveNotification, ApplicationDidEnterBackgroundNotification},
         ApplicationState::Background},
        // ...and foreground before active.
        {ApplicationState::Background,
         AppEvent::DidBecomeActive,
         {ApplicationWillEnterForegroundNotification, ApplicationDidBecomeActiveNotification},
         ApplicationState::Active},
        {ApplicationState::Background, AppEvent::WillEnterForeground, {ApplicationWillEnterForegroundNotification},
         ApplicationState::Inactive},
        {ApplicationState::Active, AppEvent::DidReceiveMemoryWarning, {ApplicationDidReceiveMemoryWarningNotification},
         ApplicationState::Active},
        {ApplicationState::Inactive, AppEvent::DidFinishLaunching, {ApplicationDidFinishLaunchingNotification},
         ApplicationState::Inactive},
        {ApplicationState::Active, AppEvent::WillTerminate, {ApplicationWillTerminateNotification},
         ApplicationState::Active},
    };
    Application& app = Application::shared();
    for (const auto& c : cases) {
        // Reach the starting state first.
        makeActive();
        if (c.from == ApplicationState::Inactive) app.raise(AppEvent::WillResignActive);
        if (c.from == ApplicationState::Background) app.raise(AppEvent::DidEnterBackground);
        ASSERT_EQ(app.state(), c.from);

        LifeCycleRecorder recorder;
        app.raise(c.event);
        EXPECT_EQ(recorder.names, c.posted) << notificationName(c.event);
        EXPECT_EQ(app.state(), c.after) << notificationName(c.event);
    }
}

TEST(ApplicationTest, EventsFromOtherThreadsAreDeliveredOnTheMainLoop) {
    makeActive();
    LifeCycleRecorder recorder;
    std::thread([] { Application::shared().raise(AppEvent::WillResignActive); }).join();
    EXPECT_TRUE(recorder.names.empty());
    EXPECT_EQ(Application::shared().state(), ApplicationState::Active);
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return !recorder.names.empty(); }, kApplicationGuard));
    EXPECT_EQ(recorder.names, std::vector<std::string>{ApplicationWillResignActiveNotification});
    EXPECT_EQ(Application::shared().state(), ApplicationState::Inactive);
}

class RecordingDelegate : public ApplicationDelegate {
public:
    explicit RecordingDelegate(std::vector<std::string>& log) : log_(log) {}
    void applicationWillResignActive() override { log_.push_back("delegate resign"); }
    void applicationDidReceiveMemoryWarning() override { log_.push_back("delegate memory"); }

private:
    std::vector<std::string>& log_;
};

TEST(ApplicationTest, DelegateHearsFirstAndIsHeldWeakly) {
    makeActive();
    std::vector<std::string> log;
    auto delegate = std::make_shared<RecordingDelegate>(log);
    Application::shared().setDelegate(delegate);
    auto token = NotificationCenter::defaultCenter().addObserver(
        ApplicationWillResignActiveNotification, nullptr, [&](const Notification&) { log.push_back("notification"); });
    Application::shared().raise(AppEvent::WillResignActive);
    delegate.reset();
    Application::shared().raise(AppEvent::DidReceiveMemoryWarning);  // no delegate any more
    EXPECT_EQ(log, (std::vector<std::string>{"delegate resign", "notification"}));
}

TEST(ApplicationTest, SigusrOneBecomesAMemoryWarningOnTheMainLoop) {
    ASSERT_TRUE(Application::shared().installSignalHandlers());
    LifeCycleRecorder recorder;
    ASSERT_EQ(::raise(SIGUSR1), 0);
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return !recorder.names.empty(); }, kApplicationGuard));
    Application::shared().uninstallSignalHandlers();
    EXPECT_EQ(recorder.names, std::vector<std::string>{ApplicationDidReceiveMemoryWarningNotification});
}

TEST(ApplicationTest, SigtermAnnouncesTerminationAndStopsTheMainLoop) {
    ASSERT_TRUE(Application::shared().installSignalHandlers());
    LifeCycleRecorder recorder;
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(RunLoop::main().runMode(RunLoopMode::Default, kApplicationGuard), RunLoop::RunResult::Stopped);
    Application::shared().uninstallSignalHandlers();
    EXPECT_EQ(recorder.names, std::vector<std::string>{ApplicationWillTerminateNotification});
}

TEST(ApplicationTest, SuspendAndContinueSignalsMoveBetweenBackgroundAndForeground) {
    makeActive();
    ASSERT_TRUE(Application::shared().installSignalHandlers({.stopProcessOnSuspend = false}));
    LifeCycleRecorder recorder;
    ASSERT_EQ(::raise(SIGTSTP), 0);
    EXPECT_TRUE(RunLoop::main().runUntil(
        [] { return Application::shared().state() == ApplicationState::Background; }, kApplicationGuard));
    ASSERT_EQ(::raise(SIGCONT), 0);
    EXPECT_TRUE(
        RunLoop::main().runUntil([] { return Application::shared().state() == ApplicationState::Active; }, kApplicationGuard));
    Application::shared().uninstallSignalHandlers();
    EXPECT_EQ(recorder.names, (std::vector<std::string>{
                                  ApplicationWillResignActiveNotification, ApplicationDidEnterBackgroundNotification,
                                  ApplicationWillEnterForegroundNotification, ApplicationDidBecomeActiveNotification}));
}

TEST(ApplicationTest, HandlersInstallOnceAndUninstallCleanly) {
    ASSERT_TRUE(Application::shared().installSignalHandlers());
    EXPECT_TRUE(Application::shared().installSignalHandlers());  // already there
    Application::shared().uninstallSignalHandlers();
    Application::shared().uninstallSignalHandlers();  // nothing left to undo
    ASSERT_TRUE(Application::shared().installSignalHandlers());
    Application::shared().uninstallSignalHandlers();
}

} // namespace
} // namespace base
