#include "platform/outside/TencentOAuth.h"

#include <cstdlib>
#include <mutex>

#include "platform/base/Date.h"
#include "platform/base/URL.h"
#include "platform/outside/Simulator.h"

namespace outside {
namespace {

std::mutex& tencentCurrentMutex() {
    static std::mutex mutex;
    return mutex;
}

std::weak_ptr<TencentOAuth>& tencentCurrent() {
    static std::weak_ptr<TencentOAuth> current;
    return current;
}

std::string joinTencentPermissions(const std::vector<std::string>& permissions) {
    std::string joined;
    for (const auto& permission : permissions) {
        if (!joined.empty()) joined += ',';
        joined += permission;
    }
    return joined;
}

} // namespace

std::shared_ptr<TencentOAuth> TencentOAuth::create(std::string appId, std::weak_ptr<TencentSessionDelegate> delegate) {
    auto oauth = std::make_shared<TencentOAuth>(Passkey{}, std::move(appId), std::move(delegate));
    std::lock_guard lock(tencentCurrentMutex());
    tencentCurrent() = oauth;
    return oauth;
}

TencentOAuth::TencentOAuth(Passkey, std::string appId, std::weak_ptr<TencentSessionDelegate> delegate)
    : appId_(std::move(appId)), delegate_(std::move(delegate)) {}

std::string TencentOAuth::callbackScheme(std::string_view appId) { return "tencent" + std::string(appId); }

bool TencentOAuth::authorize(const std::vector<std::string>& permissions, bool inSafari, const std::string& state) {
    Simulator::send("qq/auth", {{"appId", appId_},
                                {"permissions", joinTencentPermissions(permissions)},
                                {"inSafari", inSafari ? "1" : "0"},
                                {"state", state}});
    return true;
}

bool TencentOAuth::HandleOpenURL(const base::URL& url) {
    std::shared_ptr<TencentOAuth> current;
    {
        std::lock_guard lock(tencentCurrentMutex());
        current = tencentCurrent().lock();
    }
    return current && current->handle(url);
}

bool TencentOAuth::handle(const base::URL& url) {
    if (url.scheme() != callbackScheme(appId_) || url.host() != "qzapp") return false;
    const std::string path = url.path();
    auto delegate = delegate_.lock();
    if (path == "/auth/cancel" || path == "/auth/failed") {
        if (delegate) delegate->tencentDidNotLogin(path == "/auth/cancel");
        return true;
    }
    if (path == "/auth/nonetwork") {
        if (delegate) delegate->tencentDidNotNetWork();
        return true;
    }
    if (path != "/auth") return false;
    auto items = Simulator::queryItems(url);
    accessToken_ = items["access_token"];
    openId_ = items["openid"];
    state_ = items["state"];
    double expiresIn = std::atof(items["expires_in"].c_str());
    expirationDate_ = base::Date::make(base::Date::now()->timeIntervalSince1970() + expiresIn);
    if (delegate) delegate->tencentDidLogin();
    return true;
}

} // namespace outside
