#include "app/LoginGuide/QVTPPSinaWeibo.h"

#include <spdlog/spdlog.h>

#include "app/LoginGuide/QVTPPIdentifiers.h"
#include "platform/base/Array.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

namespace {

// Weibo's own status for a refused authorisation ("新浪微博授权失败").
constexpr int kWeiboAuthDeniedStatus = -3;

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
    request.state = newAuthorizationState();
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
    auto auth = std::dynamic_pointer_cast<outside::WBAuthorizeResponse>(response);
    if (!auth) return;
    if (auth->statusCode != 0) {
        if (authorizationRequestHandler()) deliverAuthorization(response, std::nullopt);
        return;
    }
    // A grant counts only as the answer to our pending request: one made for
    // another request, or replayed, fails it as a refused authorisation.
    const bool ours = consumeAuthorizationState(auth->state);
    if (!authorizationRequestHandler()) {
        spdlog::warn("QVTPPSinaWeibo refused a grant with no request pending");
        return;
    }
    if (!ours) {
        spdlog::warn("QVTPPSinaWeibo refused a grant for another request");
        auto refused = std::make_shared<outside::WBAuthorizeResponse>();
        refused->statusCode = kWeiboAuthDeniedStatus;
        deliverAuthorization(refused, std::nullopt);
        return;
    }
    deliverAuthorization(response, std::nullopt);
}
