#include "platform/outside/WeiboSDK.h"

#include <cstdlib>
#include <mutex>

#include "platform/base/Date.h"
#include "platform/base/URL.h"
#include "platform/outside/Simulator.h"

namespace outside {
namespace {

struct WeiboRegistration {
    std::mutex mutex;
    std::string appKey;
    bool debug = false;
};

WeiboRegistration& weiboRegistration() {
    static WeiboRegistration registration;
    return registration;
}

} // namespace

void WeiboSDK::enableDebugMode(bool enabled) {
    auto& registration = weiboRegistration();
    std::lock_guard lock(registration.mutex);
    registration.debug = enabled;
}

bool WeiboSDK::registerApp(const std::string& appKey) {
    if (appKey.empty()) return false;
    auto& registration = weiboRegistration();
    std::lock_guard lock(registration.mutex);
    registration.appKey = appKey;
    return true;
}

std::string WeiboSDK::callbackScheme() {
    auto& registration = weiboRegistration();
    std::lock_guard lock(registration.mutex);
    return "wb" + registration.appKey;
}

bool WeiboSDK::sendRequest(const WBAuthorizeRequest& request) {
    std::string key;
    {
        auto& registration = weiboRegistration();
        std::lock_guard lock(registration.mutex);
        key = registration.appKey;
    }
    if (key.empty()) return false;
    Simulator::send("weibo/auth", {{"appKey", key},
                                   {"scope", request.scope},
                                   {"redirectURI", request.redirectURI},
                                   {"state", request.state}});
    return true;
}

bool WeiboSDK::handleOpenURL(const base::URL& url, WeiboSDKDelegate* delegate) {
    if (url.scheme() != callbackScheme() || url.host() != "response") return false;
    auto items = Simulator::queryItems(url);
    std::shared_ptr<WBBaseResponse> response;
    if (items["type"] == "share") {
        response = std::make_shared<WBSendMessageToWeiboResponse>();
    } else if (items["type"] == "auth") {
        auto auth = std::make_shared<WBAuthorizeResponse>();
        auth->accessToken = items["access_token"];
        auth->userID = items["uid"];
        auth->state = items["state"];
        double expiresIn = std::atof(items["expires_in"].c_str());
        auth->expirationDate = base::Date::make(base::Date::now()->timeIntervalSince1970() + expiresIn);
        response = auth;
    } else {
        return false;
    }
    response->statusCode = std::atoi(items["statusCode"].c_str());
    if (delegate) delegate->didReceiveWeiboResponse(response);
    return true;
}

} // namespace outside
