#pragma once

// The WeChat adapter: sign-in authorisation (with a fresh random state each
// time, which the login manager checks once) and WeChat Pay results, posted
// as "QVWeChatPayCompletionNotification" and "wxPayNotification" {errCode}.

#include <memory>
#include <string>

#include "app/LoginGuide/QVTPPAuthorizingAdapter.h"
#include "platform/outside/WXApi.h"

inline constexpr std::string_view QVWeChatPayCompletionNotification = "QVWeChatPayCompletionNotification";
inline constexpr std::string_view kWxPayNotification = "wxPayNotification";

class QVTPPWeChat final : public QVTPPAuthorizingAdapter, public outside::WXApiDelegate {
    struct Passkey {};

public:
    static std::shared_ptr<QVTPPWeChat> create();
    explicit QVTPPWeChat(Passkey) {}

    static bool isInstalled();

    void authorizeWithPermissions(const std::vector<std::string>& permissions,
                                  const std::weak_ptr<ui::ViewController>& viewController, Handler handler) override;

    bool applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<base::URL>& url,
                                                       const std::string& sourceApplication,
                                                       const base::ObjectPtr& annotation) override;
    bool applicationHandleOpenURL(const std::shared_ptr<base::URL>& url) override;
    bool applicationOpenURLOptions(const std::shared_ptr<base::URL>& url,
                                   const std::shared_ptr<const base::Dictionary>& options) override;

    void onReq(const std::shared_ptr<outside::BaseReq>& request) override;
    void onResp(const std::shared_ptr<outside::BaseResp>& response) override;

private:
    bool handle(const std::shared_ptr<base::URL>& url);
};
