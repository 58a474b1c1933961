#include "app/LoginGuide/QVTPPTencentQQ.h"

#include <spdlog/spdlog.h>

#include "app/LoginGuide/QVTPPIdentifiers.h"
#include "app/NetWork/QVError.h"
#include "platform/base/URL.h"

std::shared_ptr<QVTPPTencentQQ> QVTPPTencentQQ::create() {
    auto adapter = std::make_shared<QVTPPTencentQQ>(Passkey{});
    adapter->tencentOAuth_ = outside::TencentOAuth::create(QVTPPIdentifiers::qqAppID(),
                                                           std::weak_ptr<outside::TencentSessionDelegate>(adapter));
    adapter->observeBecomingActive();
    return adapter;
}

void QVTPPTencentQQ::authorizeWithPermissions(const std::vector<std::string>& permissions,
                                              const std::weak_ptr<ui::ViewController>&, Handler handler) {
    setAuthorizationRequestHandler(std::move(handler));
    tencentOAuth_->authorize(permissions, false, newAuthorizationState());
}

bool QVTPPTencentQQ::handle(const std::shared_ptr<base::URL>& url) {
    if (!url) return false;
    spdlog::info("QVTPPTencentQQ took a return link");
    return outside::TencentOAuth::HandleOpenURL(*url);
}

bool QVTPPTencentQQ::applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<base::URL>& url,
                                                                   const std::string&, const base::ObjectPtr&) {
    return handle(url);
}

bool QVTPPTencentQQ::applicationHandleOpenURL(const std::shared_ptr<base::URL>& url) { return handle(url); }

bool QVTPPTencentQQ::applicationOpenURLOptions(const std::shared_ptr<base::URL>& url,
                                               const std::shared_ptr<const base::Dictionary>&) {
    return handle(url);
}

void QVTPPTencentQQ::tencentDidLogin() {
    // Without a token the handler stays pending (until the time-out).
    if (tencentOAuth_->accessToken().empty()) return;
    // A grant counts only as the answer to our pending request: a link made
    // for another request, or replayed, fails it.
    const bool ours = consumeAuthorizationState(tencentOAuth_->state());
    if (!authorizationRequestHandler()) {
        spdlog::warn("QVTPPTencentQQ refused a grant with no request pending");
        return;
    }
    if (!ours) {
        spdlog::warn("QVTPPTencentQQ refused a grant for another request");
        deliverAuthorization(nullptr, QVError::errorWithCode(-1, "登录失败"));
        return;
    }
    deliverAuthorization(tencentOAuth_, std::nullopt);
}

void QVTPPTencentQQ::tencentDidNotLogin(bool cancelled) {
    if (!authorizationRequestHandler()) return;
    deliverAuthorization(nullptr, QVError::errorWithCode(-1, cancelled ? "您取消了登录" : "登录失败"));
}

void QVTPPTencentQQ::tencentDidNotNetWork() {
    if (!authorizationRequestHandler()) return;
    deliverAuthorization(nullptr, QVError::errorWithCode(-1, "无网络连接,请设置网络"));
}
