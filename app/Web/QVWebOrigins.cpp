#include "app/Web/QVWebOrigins.h"

#include <mutex>

#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "platform/base/Ascii.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/URL.h"

namespace {

struct QVWebOriginsState {
    std::mutex mutex;
    std::string redirectOverride;
};

QVWebOriginsState& webOriginsState() {
    static QVWebOriginsState state;
    return state;
}

std::string webOriginsWithSlash(std::string url) {
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

} // namespace

std::string QVWebOrigins::redirectBase() {
    {
        auto& state = webOriginsState();
        std::lock_guard lock(state.mutex);
        if (!state.redirectOverride.empty()) return webOriginsWithSlash(state.redirectOverride);
    }
    if (auto setting = base::DeviceSettings::shared().setting("webRedirectBase"); setting && !setting->empty())
        return webOriginsWithSlash(*setting);
    if (auto api = AppConfig::apiUrlOverride(); api && !api->empty()) return webOriginsWithSlash(*api);
    return webOriginsWithSlash(AppConfig::productionApiUrl());
}

void QVWebOrigins::setRedirectBaseOverride(std::string_view url) {
    auto& state = webOriginsState();
    std::lock_guard lock(state.mutex);
    state.redirectOverride = std::string(url);
}

std::optional<std::string> QVWebOrigins::originOf(std::string_view text) {
    auto url = base::URL::URLWithString(text);
    if (!url || url->host().empty() || url->scheme().empty()) return std::nullopt;
    const std::string host = base::asciiLowered(url->host());
    int port = url->port().value_or(url->scheme() == "https" ? 443 : url->scheme() == "http" ? 80 : 0);
    return url->scheme() + "://" + host + ":" + std::to_string(port);
}

bool QVWebOrigins::isPlatformURL(std::string_view url) {
    const auto origin = originOf(url);
    if (!origin) return false;
    if (origin == originOf(redirectBase())) return true;
    auto config = QVApp::sharedApp().config();
    return config && origin == originOf(config->getApiUrl());
}
