#include "platform/outside/WXApi.h"

#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/base/DeviceSettings.h"
#include "platform/base/URL.h"
#include "platform/outside/Simulator.h"

namespace outside {
namespace {

struct WeChatRegistry {
    std::mutex mutex;
    std::set<std::string> appIds;
    std::string current;
};

WeChatRegistry& weChatRegistry() {
    static WeChatRegistry registry;
    return registry;
}

bool weChatSettingOn(const char* name) {
    auto value = base::DeviceSettings::shared().setting(name);
    return !value || *value != "0";
}

int weChatNumber(const std::map<std::string, std::string>& items, const char* name) {
    auto found = items.find(name);
    return found == items.end() ? 0 : std::atoi(found->second.c_str());
}

std::string weChatText(const std::map<std::string, std::string>& items, const char* name) {
    auto found = items.find(name);
    return found == items.end() ? std::string() : found->second;
}

} // namespace

bool WXApi::registerApp(const std::string& appId) {
    if (appId.empty()) return false;
    auto& registry = weChatRegistry();
    std::lock_guard lock(registry.mutex);
    registry.appIds.insert(appId);
    registry.current = appId;
    return true;
}

std::string WXApi::currentAppId() {
    auto& registry = weChatRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.current;
}

bool WXApi::isWXAppInstalled() { return weChatSettingOn(kWeChatInstalledSetting); }

bool WXApi::isWXAppSupportApi() { return isWXAppInstalled() && weChatSettingOn(kWeChatApiSupportedSetting); }

bool WXApi::sendAuthReq(const SendAuthReq& request) {
    if (!isWXAppSupportApi()) return false;
    Simulator::send("wechat/auth", {{"appId", request.openID.empty() ? currentAppId() : request.openID},
                                    {"scope", request.scope},
                                    {"state", request.state}});
    return true;
}

bool WXApi::sendReq(const PayReq& request) {
    if (!isWXAppInstalled()) return false;
    Simulator::send("wechat/pay", {{"appId", request.openID.empty() ? currentAppId() : request.openID},
                                   {"partnerId", request.partnerId},
                                   {"prepayId", request.prepayId},
                                   {"package", request.package},
                                   {"nonceStr", request.nonceStr},
                                   {"timeStamp", std::to_string(request.timeStamp)},
                                   {"sign", request.sign}});
    return true;
}

bool WXApi::handleOpenURL(const base::URL& url, WXApiDelegate* delegate) {
    {
        auto& registry = weChatRegistry();
        std::lock_guard lock(registry.mutex);
        if (!registry.appIds.contains(url.scheme())) return false;
    }
    auto items = Simulator::queryItems(url);
    std::shared_ptr<BaseResp> response;
    if (url.host() == "oauth") {
        auto auth = std::make_shared<SendAuthResp>();
        auth->code = weChatText(items, "code");
        auth->state = weChatText(items, "state");
        response = auth;
    } else if (url.host() == "pay") {
        auto pay = std::make_shared<PayResp>();
        pay->returnKey = weChatText(items, "returnKey");
        response = pay;
    } else {
        return false;
    }
    response->errCode = weChatNumber(items, "errCode");
    response->errStr = weChatText(items, "errStr");
    if (delegate) delegate->onResp(response);
    return true;
}

void WXApi::resetForTesting() {
    auto& registry = weChatRegistry();
    std::lock_guard lock(registry.mutex);
    registry.appIds.clear();
    registry.current.clear();
}

} // namespace outside
