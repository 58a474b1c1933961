#include "app/AppDelegate/AppLauncher.h"

#include <optional>

#include <spdlog/spdlog.h>

#include "app/AppDelegate/AppHooks.h"
#include "app/AppDelegate/LaunchLinkDelegate.h"
#include "app/Shell/APNSManager.h"
#include "app/AppDelegate/RootView.h"
#include "app/Shell/AppDelegate.h"
#include "app/Shell/AppShellInstall.h"
#include "app/Shell/AppStartup.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/QVCrashReporter.h"
#include "app/LaunchScreen/QVLaunchWarmUp.h"
#include "app/LoginGuide/QVTPPManager.h"
#include "app/LoginGuide/QVTPPUMeng.h"
#include "app/LoginGuide/UMShareManager.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Application.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/ConcurrentTasks.h"
#include "platform/base/LinkSocket.h"
#include "platform/base/Log.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/AppEvent.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/media/Player.h"
#include "platform/net/HttpClient.h"
#include "platform/webimage/ImageManager.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptRunner.h"
#include "app/AppDelegate/DebugStreamPlayer.h"
#include "platform/ui/SdlHost.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"
#include "platform/outside/Simulator.h"
#include "platform/outside/WXApi.h"

AppLauncher::AppLauncher(LaunchOptions options, int argc, const char* const* argv)
    : options_(std::move(options)), argc_(argc), argv_(argv) {}

int AppLauncher::run() {
    base::setupLogging();
    // A scripted session runs on the script's clock from the start: what the
    // launch schedules (the cover's second) counts from the first frame, not
    // from however long opening a window took in real time.
    std::optional<base::ScopedVirtualClock> sessionClock;
    if (options_.script) sessionClock.emplace();
    if (options_.home) base::AppFolders::setDataRoot(*options_.home);
    base::DeviceSettings::shared().configure(argc_, argv_);
    if (options_.statisticsUrl) AppConfig::setStatisticsHostOverride(*options_.statisticsUrl);
    // The distribution channel of this run, looked up in the bundle's channels list.
    if (options_.channel) base::DeviceSettings::shared().setSetting("channel", *options_.channel);
    if (options_.apiUrl) {
        AppConfig::setApiUrlOverride(*options_.apiUrl);
        spdlog::info("platform given on the command line");
    }
    // The content and binding hosts are values of the deployment.
    if (options_.cmsHost) HomeRequestManager::setContentManagementHost(*options_.cmsHost);
    if (options_.bindHost) AppStartup::setBindHost(*options_.bindHost);
    // The configuration is read once, below the data root chosen above.
    QVApp::sharedApp();
    LaunchOptions::setCurrent(options_);
    if (!options_.playRoom) QVLaunchWarmUp::start();

    auto& application = base::Application::shared();
    if (!application.installSignalHandlers()) spdlog::warn("signal handlers could not be installed");

    // Links and app switches from other programs arrive on the link socket;
    // the outside platforms (the stand-in's simulator) answer there.
    auto& device = base::DeviceSettings::shared();
    if (options_.wechatInstalled) device.setSetting(outside::kWeChatInstalledSetting, *options_.wechatInstalled ? "1" : "0");
    if (options_.wechatApi) device.setSetting(outside::kWeChatApiSupportedSetting, *options_.wechatApi ? "1" : "0");
    std::unique_ptr<base::LinkSocket> linkSocket;
    if (auto listening = base::LinkSocket::listen(base::AppFolders::dataRoot())) {
        linkSocket = std::move(*listening);
    } else {
        spdlog::warn("links from other apps will not arrive: {}", listening.error().localizedDescription());
    }
    auto config = QVApp::sharedApp().config();
    std::string apiUrl = config ? config->getApiUrl() : AppConfig::productionApiUrl();
    if (!apiUrl.empty() && apiUrl.back() != '/') apiUrl += '/';
    outside::Simulator::configure(apiUrl + "sim/", linkSocket ? linkSocket->path().string() : std::string());
    // The share manager starts with the outside platforms, in either mode.
    QVTPPUMeng::setShareManagerStarter([] { UMShareManager::shareManager(); });
    // The app shell: its navigator, the forced-update prompt and the
    // application delegate, which runs the launch sequence below. A debug
    // stream run keeps the plain first screen and only hands links on.
    std::shared_ptr<AppDelegate> appDelegate;
    std::shared_ptr<LaunchLinkDelegate> linkDelegate;
    if (options_.playRoom) {
        linkDelegate = std::make_shared<LaunchLinkDelegate>();
        application.setDelegate(linkDelegate);
        QVTPPManager::sharedInstance().applicationDidFinishLaunchingWithOptions(nullptr);
        APNSManager::shareInstance();  // follows sign-in and sign-out from now on
        APNSManager::registerUserNotificationSettings();
    } else {
        // The app itself writes crash reports (when its start asks for them);
        // test executables never install the handler.
        QVCrashReporter::setHandlerAllowed(true);
        appDelegate = installAppShell();
        APNSManager::shareInstance();
    }
    installAppHooks();

    std::shared_ptr<ui::Host> host;
    bool headless = options_.headless;
    if (!headless) {
        auto sdl = ui::SdlHost::create("quenvar");
        if (sdl) {
            host = *sdl;
        } else {
            spdlog::warn("{}; running headless", sdl.error().localizedDescription());
            headless = true;
            if (!options_.screenshot) options_.screenshot = kDefaultScreenshot;
        }
    }
    if (!host) host = ui::OffscreenHost::create();

    auto& screen = ui::Screen::main();
    spdlog::info("starting {} on a {}x{} point screen at scale {}", headless ? "offscreen" : "in a window",
                 screen.bounds().size.width, screen.bounds().size.height, screen.scale());
    std::shared_ptr<ui::Window> window;
    if (appDelegate) {
        auto launchOptions = options_.launchOptionsDictionary();
        if (!launchOptions) {
            spdlog::error("{}", launchOptions.error().localizedDescription());
            return 2;
        }
        appDelegate->didFinishLaunchingWithOptions(*launchOptions);
        window = appDelegate->window();
    } else {
        window = ui::Window::create(screen.bounds());
        window->setRootView(RootView::create());
        window->makeKeyAndVisible();  // typing goes to the key window
    }
    host->setWindow(window);
    // The phone's own strip over every screen: the clock, unless the top screen hides it.
    ui::StatusBar::shared().install();
    ui::StatusBar::shared().setNeedsUpdate();

    int exitCode = 0;
    std::shared_ptr<DebugStreamPlayer> debugStream;
    if (options_.playRoom) {
        auto api = options_.apiUrl.value_or(AppConfig::productionApiUrl());
        debugStream = DebugStreamPlayer::start(window->rootView(), api, *options_.playRoom, options_.screenshot,
                                               [&exitCode, shoot = options_.screenshot.has_value()](int code) {
                                                   exitCode = code;
                                                   if (shoot || code != 0) base::RunLoop::main().stop();
                                               });
    }
    // Kept until the run ends: the screenshot may wait through several settles.
    auto settledShot = std::make_shared<ui::Host::FrameCallback>();
    if (options_.screenshot && !options_.playRoom) {
        std::filesystem::path path = *options_.screenshot;
        std::weak_ptr<ui::Host> weakHost = host;
        std::weak_ptr<ui::Host::FrameCallback> weakShot = settledShot;
        *settledShot = [path, &exitCode, weakHost, weakShot](const gfx::Bitmap& frame) {
            // A first start plays the guide video: the shot waits for its first picture.
            if (media::Player::preparingFileCount() > 0) {
                auto again = weakShot.lock();
                if (auto live = weakHost.lock(); live && again) live->onSettled(*again);
                return;
            }
            spdlog::info("first settled frame");
            if (auto written = frame.writePng(path); written) {
                spdlog::info("screenshot written to {}", path.string());
            } else {
                spdlog::error("{}", written.error().localizedDescription());
                exitCode = 1;
            }
            base::RunLoop::main().stop();
        };
        host->onSettled(*settledShot);
    }

    application.raise(base::AppEvent::DidFinishLaunching);
    // A window becomes active when it gets the focus; offscreen nothing else will say so.
    if (headless) application.raise(base::AppEvent::DidBecomeActive);

    if (options_.script) {
        // The scripted session drives the clock, the frames and the touches
        // itself; settling lets real time pass while requests and background
        // work are in flight.
        // So does a switch to another app (the simulator) until the app is
        // active again.
        auto sentAtActivation = std::make_shared<std::uint64_t>(outside::Simulator::requestsSent());
        auto activeToken = base::NotificationCenter::defaultCenter().addObserver(
            base::ApplicationDidBecomeActiveNotification, nullptr,
            [sentAtActivation](const base::Notification&) { *sentAtActivation = outside::Simulator::requestsSent(); });
        ui::ScriptRunner::Hooks hooks;
        hooks.busy = [sentAtActivation] {
            // Web images count from their start on the main queue to their
            // hand-over, around the request itself and the decode after it.
            return net::HttpClient::shared().activeCount() > 0 || base::concurrentTasksPending() > 0 ||
                   webimage::ImageManager::shared().activeLoadCount() > 0 ||
                   media::Player::preparingFileCount() > 0 ||
                   outside::Simulator::requestsSent() > *sentAtActivation;
        };
        exitCode = ui::runScript(host, *options_.script, hooks);
        application.uninstallSignalHandlers();
        application.setDelegate({});
        return exitCode;
    }

    host->start();
    base::RunLoop::main().run();
    host->stop();
    application.uninstallSignalHandlers();
    application.setDelegate({});
    return exitCode;
}
