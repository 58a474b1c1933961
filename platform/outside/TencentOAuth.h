#pragma once

// The QQ client: an authorisation object for one app id, which asks QQ (the
// simulator) to authorise and reads QQ's return links into its token, expiry
// and open id, telling its session delegate how it went.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace base {
class Date;
class URL;
}

namespace outside {

class TencentSessionDelegate {
public:
    virtual ~TencentSessionDelegate() = default;
    virtual void tencentDidLogin() {}
    virtual void tencentDidNotLogin(bool cancelled) { (void)cancelled; }
    virtual void tencentDidNotNetWork() {}
};

class TencentOAuth : public base::Object {
    struct Passkey {};

public:
    // The object the app's return links go to, until another is made.
    static std::shared_ptr<TencentOAuth> create(std::string appId, std::weak_ptr<TencentSessionDelegate> delegate);
    TencentOAuth(Passkey, std::string appId, std::weak_ptr<TencentSessionDelegate> delegate);

    // The callback scheme of the app id: "tencent" followed by it.
    static std::string callbackScheme(std::string_view appId);

    // `state` goes to QQ with the request and comes back with its answer.
    bool authorize(const std::vector<std::string>& permissions, bool inSafari, const std::string& state = {});

    const std::string& appId() const { return appId_; }
    const std::string& accessToken() const { return accessToken_; }
    const std::shared_ptr<base::Date>& expirationDate() const { return expirationDate_; }
    const std::string& openId() const { return openId_; }
    // The state the last token came back with.
    const std::string& state() const { return state_; }

    // Reads "tencent<appid>://qzapp/auth..." links for the current object:
    // a token ("/auth?access_token=..&expires_in=..&openid=..&state=.."), or
    // "/auth/cancel", "/auth/failed", "/auth/nonetwork". False for others.
    static bool HandleOpenURL(const base::URL& url);

private:
    bool handle(const base::URL& url);

    std::string appId_;
    std::weak_ptr<TencentSessionDelegate> delegate_;
    std::string accessToken_;
    std::shared_ptr<base::Date> expirationDate_;
    std::string openId_;
    std::string state_;
};

} // namespace outside
