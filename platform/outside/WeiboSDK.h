#pragma once

// The Sina Weibo client: app registration, authorisation requests through the
// simulator, and reading Weibo's return links into authorisation and share
// responses.

#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace base {
class Date;
class URL;
}

namespace outside {

class WBBaseRequest : public base::Object {
public:
    base::ObjectPtr userInfo;
};

class WBAuthorizeRequest : public WBBaseRequest {
public:
    std::string redirectURI;
    std::string scope;
    std::string state;  // echoed back in the response
};

class WBBaseResponse : public base::Object {
public:
    int statusCode = 0;
    base::ObjectPtr userInfo;
    base::ObjectPtr requestUserInfo;
};

class WBAuthorizeResponse : public WBBaseResponse {
public:
    std::string userID;
    std::string accessToken;
    std::shared_ptr<base::Date> expirationDate;
    std::string state;
};

class WBSendMessageToWeiboResponse : public WBBaseResponse {};

class WeiboSDKDelegate {
public:
    virtual ~WeiboSDKDelegate() = default;
    virtual void didReceiveWeiboRequest(const std::shared_ptr<WBBaseRequest>& request) { (void)request; }
    virtual void didReceiveWeiboResponse(const std::shared_ptr<WBBaseResponse>& response) { (void)response; }
};

class WeiboSDK {
public:
    WeiboSDK() = delete;

    static void enableDebugMode(bool enabled);
    static bool registerApp(const std::string& appKey);
    // The callback scheme of the registered key: "wb" followed by it.
    static std::string callbackScheme();
    static bool sendRequest(const WBAuthorizeRequest& request);
    // Reads "wb<key>://response?type=auth|share&statusCode=..&access_token=..
    // &expires_in=..&uid=..&state=..". False for other links.
    static bool handleOpenURL(const base::URL& url, WeiboSDKDelegate* delegate);
};

} // namespace outside
