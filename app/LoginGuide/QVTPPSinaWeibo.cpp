#include "app/LoginGuide/QVTPPSinaWeibo.h"

#include <spdlog/spdlog.h>

#include "app/LoginGuide/QVTPPIdentifiers.h"
#include "platform/base/Array.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

namespace {

std::string joinWeiboScopes(const std::vector<std::string>& permissions) {
    std::string joined;
    for (const auto& permission : permissions) {
        if (!joined.empty()) joined += ',';
        joined += permission;
    }
    return joined;
}

base::ObjectPtr weiboRequestUserInfo() {
    auto info = base::MutableDictionary::make();
    info->setObjectForKey(base::String::make("SendMessageToWeiboViewController"), "SSO_From");
    info->setObjectForKey(base::Number::make(123), "Other_Info_1");
    info->setObjectForKey(base::Array::make({base::String::make("obj1"), base::String::make("obj2")}), "Other_Info_2");
    auto third = base::MutableDictionary::make();
    third->setObjectForKey(base::String::make("obj1"), "key1");
    third->setObjectForKey(base::String::make("obj2"), "key2");
    info->setObjectForKey(third->immutableCopy(), "Other_Info_3");
    return info->immutableCopy();
}

} // namespace

std::shared_ptr<QVTPPSinaWeibo> QVTPPSinaWeibo::create() {
    auto adapter = std::make_shared<QVTPPSinaWeibo>(Passkey{});
    outside::WeiboSDK::enableDebugMode(false);
    outside::WeiboSDK::registerApp(QVTPPIdentifiers::sinaWeiboAppKey());
    adapter->observeBecomingActive();
    return adapter;
}

void QVTPPSinaWeibo::authorizeWithPermissions(const std::vector<std::string>& permissions,
                                              const std::weak_ptr<ui::ViewController>&, Handler handler) {
    setAuthorizationRequestHandler(std::move(handler));
    outside::WBAuthorizeRequest request;
    request.redirectURI = QVTPPIdentifiers::sinaWeiboRedirectURI();
    request.scope = joinWeiboScopes(permissions);
    request.userInfo = weiboRequestUserInfo();
    outside::WeiboSDK::sendRequest(request);
}

bool QVTPPSinaWeibo::handle(const std::shared_ptr<base::URL>& url) {
    if (!url) return false;
    spdlog::info("QVTPPSinaWeibo took a return link");
    return outside::WeiboSDK::handleOpenURL(*url, this);
}

bool QVTPPSinaWeibo::applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<base::URL>& url,
                                                                   const std::string&, const base::ObjectPtr&) {
    return handle(url);
}

bool QVTPPSinaWeibo::applicationHandleOpenURL(const std::shared_ptr<base::URL>& url) { return handle(url); }

bool QVTPPSinaWeibo::applicationOpenURLOptions(const std::shared_ptr<base::URL>& url,
                                               const std::shared_ptr<const base::Dictionary>&) {
    return handle(url);
}

void QVTPPSinaWeibo::didReceiveWeiboRequest(const std::shared_ptr<outside::WBBaseRequest>&) {}

void QVTPPSinaWeibo::didReceiveWeiboResponse(const std::shared_ptr<outside::WBBaseResponse>& response) {
    if (std::dynamic_pointer_cast<outside::WBSendMessageToWeiboResponse>(response)) {
        spdlog::info("Weibo share answered with status {}", response->statusCode);
        return;
    }
    if (std::dynamic_pointer_cast<outside::WBAuthorizeResponse>(response)) {
        if (authorizationRequestHandler()) deliverAuthorization(response, std::nullopt);
    }
}
