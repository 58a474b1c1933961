#include "app/QVCore/QVApp.h"

#include <spdlog/spdlog.h>

#include <mutex>

#include "app/QVCore/AppConfig.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/VersionUpdateObject.h"
#include "platform/base/ClassRegistration.h"
#include "platform/ui/Window.h"

QV_REGISTER_CLASS(QVApp)

// The request layer reads the configuration and stores version records from
// its own threads, so the members are guarded.
struct QVApp::State {
    mutable std::mutex mutex;
    std::shared_ptr<AppUser> currentUser;
    std::shared_ptr<QVAppNavigator> navigator;
    std::shared_ptr<AppConfig> config;
    std::shared_ptr<VersionUpdateObject> versionUpdateObj;
    std::weak_ptr<base::ApplicationDelegate> appDelegate;
    std::weak_ptr<ui::Window> appWindow;
    std::function<void()> forceUpdate;
};

namespace {

std::mutex& sharedMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<QVApp>& sharedSlot() {
    static std::shared_ptr<QVApp> app;
    return app;
}

} // namespace

QVApp& QVApp::sharedApp() {
    std::lock_guard lock(sharedMutex());
    std::shared_ptr<QVApp>& app = sharedSlot();
    if (!app) app = std::make_shared<QVApp>();
    return *app;
}

void QVApp::resetForTesting() {
    std::lock_guard lock(sharedMutex());
    sharedSlot().reset();
}

QVApp::QVApp() : state_(std::make_shared<State>()) {
    state_->currentUser = std::make_shared<AppUser>();
    state_->config = std::make_shared<AppConfig>();
}

QVApp::~QVApp() = default;

std::shared_ptr<AppUser> QVApp::currentUser() const {
    std::lock_guard lock(state_->mutex);
    return state_->currentUser;
}

void QVApp::setCurrentUser(std::shared_ptr<AppUser> user) {
    std::lock_guard lock(state_->mutex);
    state_->currentUser = std::move(user);
}

std::shared_ptr<QVAppNavigator> QVApp::navigator() const {
    std::lock_guard lock(state_->mutex);
    return state_->navigator;
}

void QVApp::setNavigator(std::shared_ptr<QVAppNavigator> navigator) {
    std::lock_guard lock(state_->mutex);
    state_->navigator = std::move(navigator);
}

std::shared_ptr<AppConfig> QVApp::config() const {
    std::lock_guard lock(state_->mutex);
    return state_->config;
}

void QVApp::setConfig(std::shared_ptr<AppConfig> config) {
    std::lock_guard lock(state_->mutex);
    state_->config = std::move(config);
}

std::shared_ptr<VersionUpdateObject> QVApp::versionUpdateObj() const {
    std::lock_guard lock(state_->mutex);
    return state_->versionUpdateObj;
}

void QVApp::setVersionUpdateObj(std::shared_ptr<VersionUpdateObject> record) {
    std::lock_guard lock(state_->mutex);
    state_->versionUpdateObj = std::move(record);
}

void QVApp::setForceUpdateHandler(std::function<void()> handler) {
    std::lock_guard lock(state_->mutex);
    state_->forceUpdate = std::move(handler);
}

void QVApp::requestForceUpdate() {
    std::function<void()> handler;
    {
        std::lock_guard lock(state_->mutex);
        handler = state_->forceUpdate;
    }
    if (handler) handler();
    else spdlog::info("a forced update was asked for; no prompt is installed yet");
}

std::shared_ptr<base::ApplicationDelegate> QVApp::appDelegate() const {
    std::lock_guard lock(state_->mutex);
    return state_->appDelegate.lock();
}

void QVApp::setAppDelegate(std::weak_ptr<base::ApplicationDelegate> delegate) {
    std::lock_guard lock(state_->mutex);
    state_->appDelegate = std::move(delegate);
}

std::shared_ptr<ui::Window> QVApp::appWindow() const {
    std::lock_guard lock(state_->mutex);
    return state_->appWindow.lock();
}

void QVApp::setAppWindow(const std::shared_ptr<ui::Window>& window) {
    std::lock_guard lock(state_->mutex);
    state_->appWindow = window;
}

bool QVApp::amIRoomHolder(std::string_view userId) const {
    auto user = currentUser();
    if (!user) return false;
    auto id = user->userId();
    return id && id->utf8() == userId;
}
