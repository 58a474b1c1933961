#include "app/LoginGuide/QVTPPWeChat.h"

#include <spdlog/spdlog.h>

#include "app/LoginGuide/QVTPPIdentifiers.h"
#include "app/NetWork/QVError.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

namespace {

std::string joinWeChatScopes(const std::vector<std::string>& permissions) {
    std::string joined;
    for (const auto& permission : permissions) {
        if (!joined.empty()) joined += ',';
        joined += permission;
    }
    return joined;
}

} // namespace

std::shared_ptr<QVTPPWeChat> QVTPPWeChat::create() {
    auto adapter = std::make_shared<QVTPPWeChat>(Passkey{});
    outside::WXApi::registerApp(QVTPPIdentifiers::weChatAppID());
    adapter->observeBecomingActive();
    return adapter;
}

bool QVTPPWeChat::isInstalled() { return outside::WXApi::isWXAppInstalled(); }

void QVTPPWeChat::authorizeWithPermissions(const std::vector<std::string>& permissions,
                                           const std::weak_ptr<ui::ViewController>& viewController,
                                           Handler handler) {
    (void)viewController;
    setAuthorizationRequestHandler(std::move(handler));
    if (outside::WXApi::isWXAppSupportApi()) {
        const std::string loginAppID = QVTPPIdentifiers::weChatLoginAppID();
        outside::WXApi::registerApp(loginAppID);
        outside::SendAuthReq request;
        request.scope = joinWeChatScopes(permissions);
        request.state = newAuthorizationState();
        request.openID = loginAppID;
        outside::WXApi::sendAuthReq(request);
        return;
    }
    if (!authorizationRequestHandler()) return;
    deliverAuthorization(nullptr, QVError::errorWithCode(-1, isInstalled() ? "微信API支持错误" : "请安装微信!"));
}

bool QVTPPWeChat::handle(const std::shared_ptr<base::URL>& url) {
    if (!url) return false;
    spdlog::info("QVTPPWeChat took a return link");
    return outside::WXApi::handleOpenURL(*url, this);
}

bool QVTPPWeChat::applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<base::URL>& url,
                                                                const std::string&, const base::ObjectPtr&) {
    return handle(url);
}

bool QVTPPWeChat::applicationHandleOpenURL(const std::shared_ptr<base::URL>& url) { return handle(url); }

bool QVTPPWeChat::applicationOpenURLOptions(const std::shared_ptr<base::URL>& url,
                                            const std::shared_ptr<const base::Dictionary>&) {
    return handle(url);
}

void QVTPPWeChat::onReq(const std::shared_ptr<outside::BaseReq>&) {}

void QVTPPWeChat::onResp(const std::shared_ptr<outside::BaseResp>& response) {
    if (auto pay = std::dynamic_pointer_cast<outside::PayResp>(response)) {
        auto userInfo = base::MutableDictionary::make();
        userInfo->setObjectForKey(base::String::make(std::to_string(pay->errCode)), "errCode");
        auto info = userInfo->immutableCopy();
        postNotificationOnMainThreadWithName(std::string(QVWeChatPayCompletionNotification), nullptr, info);
        postNotificationOnMainThreadWithName(std::string(kWxPayNotification), nullptr, info);
        return;
    }
    if (std::dynamic_pointer_cast<outside::SendAuthResp>(response)) {
        if (authorizationRequestHandler()) deliverAuthorization(response, std::nullopt);
    }
}
