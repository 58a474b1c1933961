#include "app/Shell/AppDelegate.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/LaunchScreen/AppDelegateQVLaunchScreen.h"
#include "app/LaunchScreen/QVLaunchController.h"
#include "app/LoginGuide/QVTPPManager.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/QVCampaignTracker.h"
#include "app/NetWork/QVSettings.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVAccessTokenCache.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/GiftEffect/QVFrameEffectManager.h"
#include "app/Shell/APNSManager.h"
#include "app/Shell/AppStartup.h"
#include "app/Shell/QVAppGlobalSwitchManager.h"
#include "app/Shell/QVAppShellNavigator.h"
#include "platform/base/Application.h"
#include "platform/base/Bundle.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/URL.h"
#include "platform/gfx/Color.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

struct AppDelegateHooks {
    std::mutex mutex;
    std::function<void(const std::string&)> shareLinkObserver;
    std::function<void()> levelImageCheck;
};

AppDelegateHooks& appDelegateHooks() {
    static AppDelegateHooks hooks;
    return hooks;
}

// The 64 lower-case hex digits of the token's first 32 bytes (all of a shorter one).
std::string appDelegateDeviceIdText(const base::Data& token) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    const std::size_t count = std::min<std::size_t>(token.length(), 32);
    for (std::size_t i = 0; i < count; ++i) {
        text.push_back(kDigits[token.bytes()[i] >> 4]);
        text.push_back(kDigits[token.bytes()[i] & 0x0F]);
    }
    return text;
}

} // namespace

void AppDelegate::setShareLinkObserver(std::function<void(const std::string& url)> observer) {
    std::lock_guard lock(appDelegateHooks().mutex);
    appDelegateHooks().shareLinkObserver = std::move(observer);
}

void AppDelegate::setLevelImageCheck(std::function<void()> check) {
    std::lock_guard lock(appDelegateHooks().mutex);
    appDelegateHooks().levelImageCheck = std::move(check);
}

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

bool AppDelegate::didFinishLaunchingWithOptions(const std::shared_ptr<base::MutableDictionary>& launchOptions) {
    // 1. The signed-in user as the last run left them.
    if (auto cache = QVSettings::accessTokenCache()) QVAccessToken::setCurrentAccessToken(cache->fetchAccessToken());
    QVProfile::setCurrentProfile(QVProfile::fetchCachedProfile());
    trace_.push_back("credentials");
    // 2. The outside platforms register.
    QVTPPManager::sharedInstance().applicationDidFinishLaunchingWithOptions(launchOptions);
    trace_.push_back("outside platforms");
    // 3.
    qv_initAppearance();
    qv_initLogger();
    qv_initUMengTrack();
    qv_initTDTrack();
    // 4. The window.
    window_ = ui::Window::create(ui::Screen::main().bounds());
    QVApp::sharedApp().setAppWindow(window_);
    trace_.push_back("window");
    // 5. The root screen.
    if (auto navigator = std::dynamic_pointer_cast<QVAppShellNavigator>(QVApp::sharedApp().navigator())) {
        navigator->setWindow(window_);
        navigator->applicationDidFinishLaunchingWithOptions(launchOptions);
    }
    trace_.push_back("root");
    // 6.
    window_->setBackgroundColor(gfx::Color::whiteColor());
    window_->makeKeyAndVisible();
    trace_.push_back("visible");
    // 7. The launch cover (and the guide when due) over the root.
    launchScreen_ = std::make_shared<AppDelegateQVLaunchScreen>(window_);
    const auto& launch = QVLaunchController::sharedInstance();
    launch->setDelegate(launchScreen_);
    launch->applicationDidFinishLaunchingWithOptions(launchOptions.get());
    trace_.push_back("launch cover");
    // 8. Push: registration, then a push or link the app was launched with.
    APNSManager::registerUserNotificationSettings();
    APNSManager::shareInstance()->didReceiveRemoteNotification(launchOptions, true);
    trace_.push_back("push");
    // 9.
    QVAppPersistence::getInstance();
    trace_.push_back("persistence");
    // 10. Deferred start-up tasks, timed from now.
    std::weak_ptr<AppDelegate> weak = shared_from_this();
    auto& main = base::DispatchQueue::main();
    // A task whose delegate is gone belongs to an app that has ended.
    main.after(std::chrono::seconds(2), [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->trace_.push_back("post-launch tasks");
        AppStartup::shareInstance()->startUp();
    });
    main.after(std::chrono::seconds(4), [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->trace_.push_back("level images");
        std::function<void()> check;
        {
            std::lock_guard lock(appDelegateHooks().mutex);
            check = appDelegateHooks().levelImageCheck;
        }
        if (check) check();
        else spdlog::info("start-up: no level-image check installed");
    });
    main.after(std::chrono::seconds(8), [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->trace_.push_back("frame effects");
        QVFrameEffectManager::sharedManager().startBackgroundUpdate();
    });
    trace_.push_back("deferred tasks");
    // 11.
    qv_checkUpdate();
    return true;
}

void AppDelegate::qv_initAppearance() {
    ui::NavigationBar::appearance().tintColor = gfx::Color(255 / 255.0, 200 / 255.0, 5 / 255.0, 1);
    trace_.push_back("appearance");
}

void AppDelegate::qv_initLogger() {
    spdlog::set_level(spdlog::level::info);
    spdlog::error("Log level error will show");
    spdlog::warn("Log level warn will show");
    spdlog::info("Log level info will show");
    trace_.push_back("logger");
}

std::string AppDelegate::umengAppKey() { return AppConfig::configuredText("umengAppKey"); }

std::string AppDelegate::talkingDataAppId() { return AppConfig::configuredText("talkingDataAppId"); }

void AppDelegate::qv_initUMengTrack() {
    auto& analytics = QVAnalytics::shared();
    analytics.setCrashReportEnabled(true);
    analytics.setLogEnabled(false);
    auto bundle = base::Bundle::main();
    analytics.setAppVersion(bundle ? bundle->version() : std::string());
    auto config = QVApp::sharedApp().config();
    analytics.startWithAppkey(umengAppKey(), 0, config ? config->channelNameText() : std::string());
    trace_.push_back("analytics");
}

void AppDelegate::qv_initTDTrack() {
    auto config = QVApp::sharedApp().config();
    QVCampaignTracker::shared().sessionStarted(talkingDataAppId(), config ? config->channelNameText() : std::string());
    trace_.push_back("campaign tracking");
}

void AppDelegate::qv_checkUpdate() {
    auto config = QVApp::sharedApp().config();
    if (config && config->channelNameText() == "App Store") return;
    QVAnalytics::shared().checkUpdate("发现新版本", "跳过", "立即更新");
    trace_.push_back("update check");
}

namespace {
std::weak_ptr<AppDelegate>& appDelegateCurrent() {
    static std::weak_ptr<AppDelegate> current;
    return current;
}
} // namespace

std::shared_ptr<AppDelegate> AppDelegate::current() { return appDelegateCurrent().lock(); }
void AppDelegate::setCurrent(const std::shared_ptr<AppDelegate>& delegate) { appDelegateCurrent() = delegate; }

ui::InterfaceOrientationMask AppDelegate::supportedInterfaceOrientationsForWindow() const {
    return isSupportFullScreen_ ? ui::OrientationMask::AllButUpsideDown : ui::OrientationMask::Portrait;
}

void AppDelegate::applicationDidBecomeActive() {
    QVAppGlobalSwitchManager::shareManager().sendAppGlobalRequest();
    base::Application::shared().setApplicationIconBadgeNumber(0);
}

void AppDelegate::applicationWillEnterForeground() { AppStartup::shareInstance()->forceUpdate(); }

void AppDelegate::applicationDidEnterBackground() { APNSManager::shareInstance()->updateLocationNotify(); }

std::optional<bool> AppDelegate::applicationOpenURL(const std::shared_ptr<base::URL>& url,
                                                    const std::string& sourceApplication,
                                                    const base::ObjectPtr& annotation) {
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard lock(appDelegateHooks().mutex);
        observer = appDelegateHooks().shareLinkObserver;
    }
    if (url && observer) observer(url->absoluteString());
    if (url) {
        const std::string& scheme = url->scheme();  // lower case
        if (scheme == "quenvar") {
            APNSManager::shareInstance()->enterRoom(url->absoluteString());
            return false;
        }
        if (scheme == "qv") {
            APNSManager::shareInstance()->enterRoom2(url->absoluteString());
            return false;
        }
    }
    return QVTPPManager::sharedInstance().applicationOpenURLSourceApplicationAnnotation(url, sourceApplication,
                                                                                        annotation);
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const std::shared_ptr<base::Data>& deviceToken) {
    if (deviceToken) APNSManager::shareInstance()->registerDeviceId(appDelegateDeviceIdText(*deviceToken));
}

void AppDelegate::didReceiveRemoteNotification(const std::shared_ptr<base::Dictionary>& userInfo) {
    APNSManager::shareInstance()->didReceiveRemoteNotification(userInfo, false);
}
