#include "app/QVCore/AppConfig.h"

#include <mutex>

#include "app/NetWork/UserGlobalSetting.h"
#include "platform/base/Array.h"
#include "platform/base/Bundle.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableArray.h"
#include "platform/base/PropertyList.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/base/UserDefaults.h"

QV_REGISTER_CLASS(AppConfig,
                  QV_PROPERTY(apiUrls),
                  QV_PROPERTY(selectedIndex),
                  QV_PROPERTY(version, base::attr::copy),
                  QV_PROPERTY(channelID, base::attr::copy),
                  QV_PROPERTY(channelName, base::attr::copy))

namespace {

// Production first (the stand-in platform on this machine unless --api says
// otherwise), then the internal test servers.
constexpr std::string_view kBuiltInApiUrls[] = {
    "http://127.0.0.1:8400/",
    "http://192.168.1.20/",
    "http://192.168.1.20:8080/",
    "http://192.168.1.21:8080/",
    "http://192.168.1.21:8081/",
    "http://192.168.1.22:4040/",
    "http://192.168.1.22:7070/",
    "http://192.168.1.23:8180/",
    "http://192.168.1.23:8888/",
    "http://192.168.1.24/",
    "http://192.168.1.24:8080/",
    "http://192.168.1.25:8080/",
    "http://192.168.1.25:8081/",
    "http://192.168.1.26:4040/",
    "http://192.168.1.26:7070/",
    "http://192.168.1.27:8180/",
    "http://192.168.1.27:8888/",
    "http://10.0.10.5:8080/",
    "http://10.0.10.5:8080/",
    "http://10.0.10.6:8081/",
    "http://10.0.10.7:4040/",
    "http://10.0.10.7:7070/",
    "http://10.0.10.8:8180/",
    "http://10.0.10.8:8888/",
    "http://10.0.10.9/",
};
static_assert(std::size(kBuiltInApiUrls) == AppConfig::kBuiltInApiUrlCount);

std::mutex& overrideMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& overrideSlot() {
    static std::optional<std::string> url;
    return url;
}

std::string configText(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : std::string(); }

} // namespace

void AppConfig::setApiUrlOverride(std::string_view url) {
    std::lock_guard lock(overrideMutex());
    if (url.empty()) {
        overrideSlot().reset();
    } else {
        std::string value(url);
        // Relative paths are appended directly; make sure they land below the base.
        if (value.back() != '/') value += '/';
        overrideSlot() = std::move(value);
    }
}

std::optional<std::string> AppConfig::apiUrlOverride() {
    std::lock_guard lock(overrideMutex());
    return overrideSlot();
}

namespace {

std::optional<std::string>& statisticsHostSlot() {
    static std::optional<std::string> slot;
    return slot;
}

} // namespace

std::string AppConfig::statisticsHost() {
    std::lock_guard lock(overrideMutex());
    return statisticsHostSlot().value_or(std::string(kDefaultStatisticsHost));
}

void AppConfig::setStatisticsHostOverride(std::string_view url) {
    std::lock_guard lock(overrideMutex());
    if (url.empty()) {
        statisticsHostSlot().reset();
        return;
    }
    std::string value(url);
    if (value.back() != '/') value += '/';
    statisticsHostSlot() = std::move(value);
}

namespace {

std::optional<std::string>& platformTimeZoneSlot() {
    static std::optional<std::string> slot;
    return slot;
}

} // namespace

std::string AppConfig::platformTimeZone() {
    std::lock_guard lock(overrideMutex());
    return platformTimeZoneSlot().value_or(std::string(kDefaultPlatformTimeZone));
}

void AppConfig::setPlatformTimeZoneOverride(std::string_view zone) {
    std::lock_guard lock(overrideMutex());
    if (zone.empty())
        platformTimeZoneSlot().reset();
    else
        platformTimeZoneSlot() = std::string(zone);
}

std::string AppConfig::productionApiUrl() { return std::string(kBuiltInApiUrls[0]); }

AppConfig::AppConfig() {
    apiUrls = base::MutableArray::make();
    for (std::string_view url : kBuiltInApiUrls) apiUrls->addObject(base::String::make(url));
    if (!kDeveloperBuild) base::UserDefaults::standard().removeObjectForKey(kTestApiUrlsKey);
    if (auto extra = base::UserDefaults::standard().arrayForKey(kTestApiUrlsKey)) {
        for (const base::ObjectPtr& url : *extra) {
            if (base::is<base::String>(url)) apiUrls->addObject(url);
        }
    }
    selectedIndex = UserGlobalSetting::selectedApiUrlIndex();
    if (auto url = apiUrlOverride()) {
        apiUrls->replaceObjectAtIndex(0, base::String::make(*url));
        selectedIndex = 0;
    }

    auto bundle = base::Bundle::main();
    version = base::String::make(bundle ? bundle->buildNumber() : std::string());
    channelID = base::String::make(kBuiltInChannelID);
    channelName = base::String::make(kDefaultChannelName);
    // A run may be another channel's build (the device setting, from --channel).
    const std::string wanted = base::DeviceSettings::shared().setting("channel").value_or(std::string(kBuiltInChannelID));
    if (auto path = bundle ? bundle->pathForResource("channels", "plist") : std::nullopt) {
        if (auto list = base::PropertyList::readFile(*path); list && base::is<base::Dictionary>(*list)) {
            auto channels = base::as<base::Dictionary>(*list);
            channels->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& name, bool& stop) {
                auto id = base::as<base::String>(key);
                if (!id || !id->isEqualToString(wanted)) return;
                channelID = id;
                if (auto nameText = base::as<base::String>(name)) channelName = nameText;
                stop = true;
            });
        }
    }
    if (auto bound = UserGlobalSetting::cpsBindedChannelId(); bound && bound->length() > 0) channelID = bound;
}

std::string AppConfig::getApiUrl() const {
    if (!apiUrls || apiUrls->count() == 0) return productionApiUrl();
    // A stored index beyond the list (a removed extra URL) falls back to production.
    std::size_t index = selectedIndex >= 0 && static_cast<std::size_t>(selectedIndex) < apiUrls->count()
                            ? static_cast<std::size_t>(selectedIndex)
                            : 0;
    auto url = base::as<base::String>(apiUrls->objectAtIndex(index));
    return url ? url->utf8() : productionApiUrl();
}

namespace {

std::optional<std::string>& mobileSiteSlot() {
    static std::optional<std::string> slot;
    return slot;
}

} // namespace

std::string AppConfig::mobileSiteBase() const {
    {
        std::lock_guard lock(overrideMutex());
        if (mobileSiteSlot()) return *mobileSiteSlot();
    }
    const std::string api = getApiUrl();
    auto url = base::URL::URLWithString(api);
    if (!url || url->host().empty()) return api;
    std::string origin = url->scheme() + "://" + url->host();
    if (auto port = url->port()) origin += ":" + std::to_string(*port);
    return origin;
}

void AppConfig::setMobileSiteBaseOverride(std::string_view url) {
    std::lock_guard lock(overrideMutex());
    if (url.empty()) {
        mobileSiteSlot().reset();
        return;
    }
    std::string value(url);
    while (!value.empty() && value.back() == '/') value.pop_back();
    mobileSiteSlot() = value;
}

std::string AppConfig::configuredText(std::string_view key) {
    if (auto value = base::DeviceSettings::shared().setting(key); value && !value->empty()) return *value;
    auto bundle = base::Bundle::main();
    auto text = bundle ? base::as<base::String>(bundle->objectForInfoDictionaryKey(key)) : nullptr;
    return text ? text->utf8() : std::string();
}

bool AppConfig::isAllowedTestApiUrl(std::string_view text) {
    auto url = base::URL::URLWithString(std::string(text));
    if (!url || url->scheme() != "https" || url->host().empty()) return false;
    const std::string hosts = configuredText(kApiHostAllowListKey);
    std::size_t start = 0;
    while (start <= hosts.size()) {
        std::size_t end = hosts.find(',', start);
        if (end == std::string::npos) end = hosts.size();
        std::string host = hosts.substr(start, end - start);
        while (!host.empty() && host.front() == ' ') host.erase(host.begin());
        while (!host.empty() && host.back() == ' ') host.pop_back();
        if (!host.empty() && host == url->host()) return true;
        start = end + 1;
    }
    return false;
}

std::string AppConfig::getCaptchUrl() const { return getApiUrl() + "v1/captcha/get"; }

std::string AppConfig::channelIDText() const { return configText(channelID); }
std::string AppConfig::channelNameText() const { return configText(channelName); }
std::string AppConfig::versionText() const { return configText(version); }

void AppConfig::setChannelID(std::string_view id) { channelID = base::String::make(id); }

std::string AppConfig::imageServerBaseUrl() {
    // Pictures are served by the platform's own host: the origin of the
    // production address (or of --api).
    std::string base = apiUrlOverride().value_or(productionApiUrl());
    auto url = base::URL::URLWithString(base);
    if (!url || url->host().empty()) return base;
    std::string origin = url->scheme() + "://" + url->host();
    if (auto port = url->port()) origin += ":" + std::to_string(*port);
    return origin + "/";
}

std::string AppConfig::webHostName() const {
    std::string url = getApiUrl();
    auto start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    auto end = url.find_first_of(":/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
