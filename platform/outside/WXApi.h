#pragma once

// The WeChat client: app registration, the installation checks, sign-in
// authorisation through the simulator, and reading WeChat's return links
// (authorisation and WeChat Pay responses).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace base {
class URL;
}

namespace outside {

// Device settings of the WeChat app ("0" or "1", both "1" when unset).
inline constexpr const char* kWeChatInstalledSetting = "wechatInstalled";
inline constexpr const char* kWeChatApiSupportedSetting = "wechatApiSupported";

class BaseReq : public base::Object {};

class PayReq : public BaseReq {
public:
    std::string openID;  // the app id paying
    std::string partnerId;
    std::string prepayId;
    std::string package;
    std::string nonceStr;
    std::uint32_t timeStamp = 0;
    std::string sign;
};

class BaseResp : public base::Object {
public:
    int errCode = 0;
    std::string errStr;
};

class SendAuthReq : public BaseReq {
public:
    std::string scope;   // comma-separated
    std::string state;   // echoed back in the response
    std::string openID;  // the app id the authorisation is for
};

class SendAuthResp : public BaseResp {
public:
    std::string code;
    std::string state;
};

class PayResp : public BaseResp {
public:
    std::string returnKey;
};

// Receives what WeChat sends back; both optional.
class WXApiDelegate {
public:
    virtual ~WXApiDelegate() = default;
    virtual void onReq(const std::shared_ptr<BaseReq>& request) { (void)request; }
    virtual void onResp(const std::shared_ptr<BaseResp>& response) { (void)response; }
};

class WXApi {
public:
    WXApi() = delete;

    // Registers an app id (the last one registered sends requests); every
    // registered id's links are read.
    static bool registerApp(const std::string& appId);
    static std::string currentAppId();
    static bool isWXAppInstalled();
    static bool isWXAppSupportApi();
    // Hands the request to WeChat (the simulator); false when WeChat is not
    // there to take it.
    static bool sendAuthReq(const SendAuthReq& request);
    // Hands a payment to WeChat Pay (the simulator's "wechat/pay"); its
    // response comes back as a "<appid>://pay/" link.
    static bool sendReq(const PayReq& request);
    // Reads a return link of a registered app id: "<appid>://oauth?..." gives
    // a SendAuthResp, "<appid>://pay/?..." a PayResp. False for other links.
    static bool handleOpenURL(const base::URL& url, WXApiDelegate* delegate);

    static void resetForTesting();
};

} // namespace outside
