#include "app/Shell/AppStartup.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/MQTT/QVMQTTManager.h"
#include "app/NetWork/QVUpdateLink.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/VersionUpdateObject.h"
#include "app/Recharge/InAppPurchasesManager.h"
#include "platform/base/Application.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"

namespace {

struct AppStartupShared {
    std::mutex mutex;
    std::shared_ptr<AppStartup> instance;
    AppStartup::GiftCatalogue catalogue;
    std::string bindHost;
};

AppStartupShared& appStartupShared() {
    static AppStartupShared shared;
    return shared;
}

constexpr const char* kAppStartupOptionalFormat = "岚屿最新版本已经更新到%@，欢迎更新体验";

} // namespace

std::shared_ptr<AppStartup> AppStartup::shareInstance() {
    auto& shared = appStartupShared();
    std::lock_guard lock(shared.mutex);
    if (!shared.instance) {
        shared.instance = std::make_shared<AppStartup>();
        std::weak_ptr<AppStartup> weak = shared.instance;
        shared.instance->mqttObserver_ = base::NotificationCenter::defaultCenter().addObserver(
            std::string(QVMQTTConnectedNotification), nullptr, [weak](const base::Notification&) {
                if (auto self = weak.lock()) self->mqttConnected();
            });
    }
    return shared.instance;
}

void AppStartup::resetForTesting() {
    std::shared_ptr<AppStartup> old;
    {
        auto& shared = appStartupShared();
        std::lock_guard lock(shared.mutex);
        old = std::move(shared.instance);
    }
}

AppStartup::AppStartup() = default;
AppStartup::~AppStartup() = default;

void AppStartup::setGiftCatalogue(GiftCatalogue catalogue) {
    auto& shared = appStartupShared();
    std::lock_guard lock(shared.mutex);
    shared.catalogue = std::move(catalogue);
}

void AppStartup::setBindHost(std::string host) {
    while (!host.empty() && host.back() == '/') host.pop_back();
    auto& shared = appStartupShared();
    std::lock_guard lock(shared.mutex);
    shared.bindHost = std::move(host);
}

std::string AppStartup::bindHost() {
    auto& shared = appStartupShared();
    {
        std::lock_guard lock(shared.mutex);
        if (!shared.bindHost.empty()) return shared.bindHost;
    }
    auto config = QVApp::sharedApp().config();
    std::string api = config ? config->getApiUrl() : std::string();
    while (!api.empty() && api.back() == '/') api.pop_back();
    return api;
}

void AppStartup::startUp() {
    getGiftConfig();
    HomeRequestManager::getMedalConfig(nullptr, nullptr);
    getUpdateVersion();
    getBindedCpsChannelId();
    QVMQTTManager::shareInstance()->startUp();
}

void AppStartup::getGiftConfig() {
    GiftCatalogue catalogue;
    {
        auto& shared = appStartupShared();
        std::lock_guard lock(shared.mutex);
        catalogue = shared.catalogue;
    }
    if (!catalogue.getGiftSign || !catalogue.getGiftConfigure) {
        spdlog::info("start-up: no gift catalogue to check");
        return;
    }
    auto stored = UserGlobalSetting::currentGiftSign();
    std::string storedSign = stored ? stored->utf8() : std::string();
    if (storedSign.empty()) {
        catalogue.getGiftConfigure();
        return;
    }
    auto download = catalogue.getGiftConfigure;
    catalogue.getGiftSign(
        [storedSign, download](const std::string& sign) {
            if (sign != storedSign) download();
        },
        [] {});
}

void AppStartup::getUpdateVersion() {
    std::weak_ptr<AppStartup> weak = shared_from_this();
    HomeRequestManager::getVersionUpdate(
        [weak](const std::shared_ptr<VersionUpdateObject>& record) {
            auto self = weak.lock();
            if (!self || !record) return;
            QVApp::sharedApp().setVersionUpdateObj(record);
            if (record->type == 1) {
                std::string message = kAppStartupOptionalFormat;
                const std::string version = record->lastVersion ? record->lastVersion->utf8() : std::string();
                if (auto at = message.find("%@"); at != std::string::npos) message.replace(at, 2, version);
                self->optionalAlertView_ = ui::AlertView::create("", message, self, std::string("算了"), {"去更新"});
                if (auto navigator = QVApp::sharedApp().navigator())
                    navigator->alertViewArray().push_back(self->optionalAlertView_);
                self->optionalAlertView_->show();
            } else if (record->type == 2) {
                self->forceUpdate();
            }
        },
        [](const base::Error&) {});
}

void AppStartup::forceUpdate() {
    auto record = QVApp::sharedApp().versionUpdateObj();
    if (!record || record->type != 2) return;
    if (hasShowForceAlert_) return;
    requireAlertView_ = ui::AlertView::create("", "您需要更新岚屿到最新版本才可继续使用",
                                              std::static_pointer_cast<ui::AlertViewDelegate>(shared_from_this()),
                                              std::nullopt, {"立即更新"});
    requireAlertView_->show();
    hasShowForceAlert_ = true;
}

void AppStartup::openUpdateLink() {
    auto record = QVApp::sharedApp().versionUpdateObj();
    const std::string link = record && record->link ? record->link->utf8() : std::string();
    if (!QVUpdateLinkIsOpenable(link)) {
        spdlog::warn("start-up: an update link of another scheme was refused");
        return;
    }
    base::Application::shared().openURL(link);
}

void AppStartup::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (requireAlertView_ && &alert == requireAlertView_.get()) {
        if (index == 0) {
            openUpdateLink();
            hasShowForceAlert_ = false;
        }
        return;
    }
    if (optionalAlertView_ && &alert == optionalAlertView_.get()) {
        // An answered alert leaves the navigator's list.
        if (auto navigator = QVApp::sharedApp().navigator()) {
            auto& open = navigator->alertViewArray();
            std::erase(open, optionalAlertView_);
        }
        if (index == 1) openUpdateLink();
    }
}

void AppStartup::getBindedCpsChannelId() {
    auto config = QVApp::sharedApp().config();
    if (!config || config->channelIDText() != AppConfig::kBuiltInChannelID) return;
    if (UserGlobalSetting::cpsBindedChannelId()) return;
    auto request = BaseRequest::create(
        bindHost() + "/bind", nullptr, kQVRequestTypeGet,
        [](const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (error) return;
            auto text = base::as<base::String>(data);
            if (!text || text->utf8().empty() || text->utf8() == "error") return;
            UserGlobalSetting::setCpsBindedChannelId(text->utf8());
            if (auto config = QVApp::sharedApp().config()) config->setChannelID(text->utf8());
        });
    request->run();
}

void AppStartup::mqttConnected() {
    base::DispatchQueue::main().after(std::chrono::seconds(3),
                                      [] { InAppPurchasesManager::shareInstance().retryPostRechargeApiFromLocalFailed(); });
}
