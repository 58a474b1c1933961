#pragma once

// The QQ adapter: sign-in authorisation through the QQ client's
// authorisation object, whose token, expiry and open id the login manager reads.

#include <memory>

#include "app/LoginGuide/QVTPPAuthorizingAdapter.h"
#include "platform/outside/TencentOAuth.h"

class QVTPPTencentQQ final : public QVTPPAuthorizingAdapter, public outside::TencentSessionDelegate {
    struct Passkey {};

public:
    static std::shared_ptr<QVTPPTencentQQ> create();
    explicit QVTPPTencentQQ(Passkey) {}

    const std::shared_ptr<outside::TencentOAuth>& tencentOAuth() const { return tencentOAuth_; }

    void authorizeWithPermissions(const std::vector<std::string>& permissions,
                                  const std::weak_ptr<ui::ViewController>& viewController, Handler handler) override;

    bool applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<base::URL>& url,
                                                       const std::string& sourceApplication,
                                                       const base::ObjectPtr& annotation) override;
    bool applicationHandleOpenURL(const std::shared_ptr<base::URL>& url) override;
    bool applicationOpenURLOptions(const std::shared_ptr<base::URL>& url,
                                   const std::shared_ptr<const base::Dictionary>& options) override;

    void tencentDidLogin() override;
    void tencentDidNotLogin(bool cancelled) override;
    void tencentDidNotNetWork() override;

private:
    bool handle(const std::shared_ptr<base::URL>& url);

    std::shared_ptr<outside::TencentOAuth> tencentOAuth_;
};
