#pragma once

// The Sina Weibo adapter: sign-in authorisation; share responses are logged.

#include <memory>

#include "app/LoginGuide/QVTPPAuthorizingAdapter.h"
#include "platform/outside/WeiboSDK.h"

class QVTPPSinaWeibo final : public QVTPPAuthorizingAdapter, public outside::WeiboSDKDelegate {
    struct Passkey {};

public:
    static std::shared_ptr<QVTPPSinaWeibo> create();
    explicit QVTPPSinaWeibo(Passkey) {}

    void authorizeWithPermissions(const std::vector<std::string>& permissions,
                                  const std::weak_ptr<ui::ViewController>& viewController, Handler handler) override;

    bool applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<base::URL>& url,
                                                       const std::string& sourceApplication,
                                                       const base::ObjectPtr& annotation) override;
    bool applicationHandleOpenURL(const std::shared_ptr<base::URL>& url) override;
    bool applicationOpenURLOptions(const std::shared_ptr<base::URL>& url,
                                   const std::shared_ptr<const base::Dictionary>& options) override;

    void didReceiveWeiboRequest(const std::shared_ptr<outside::WBBaseRequest>& request) override;
    void didReceiveWeiboResponse(const std::shared_ptr<outside::WBBaseResponse>& response) override;

private:
    bool handle(const std::shared_ptr<base::URL>& url);
};
