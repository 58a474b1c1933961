// The outside clients' readers of return links: what each platform's link
// carries, and links they must leave alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/URL.h"
#include "platform/outside/Simulator.h"
#include "platform/outside/TencentOAuth.h"
#include "platform/outside/WXApi.h"
#include "platform/outside/WeiboSDK.h"

namespace outside {
namespace {

std::shared_ptr<base::URL> link(const std::string& text) {
    auto url = base::URL::URLWithString(text);
    EXPECT_TRUE(url) << text;
    return url;
}

struct Recorder : WXApiDelegate, WeiboSDKDelegate, TencentSessionDelegate {
    void onResp(const std::shared_ptr<BaseResp>& response) override { wechat.push_back(response); }
    void didReceiveWeiboResponse(const std::shared_ptr<WBBaseResponse>& response) override { weibo.push_back(response); }
    void tencentDidLogin() override { qq.push_back("login"); }
    void tencentDidNotLogin(bool cancelled) override { qq.push_back(cancelled ? "cancelled" : "failed"); }
    void tencentDidNotNetWork() override { qq.push_back("no network"); }
    std::vector<std::shared_ptr<BaseResp>> wechat;
    std::vector<std::shared_ptr<WBBaseResponse>> weibo;
    std::vector<std::string> qq;
};

TEST(OutsideLinks, QueryItemsAreDecoded) {
    auto items = Simulator::queryItems(*link("x://h?a=1&b=%E7%94%A8%E6%88%B7+%20&c&=d&a=2"));
    EXPECT_EQ(items["a"], "2");
    EXPECT_EQ(items["b"], "用户  ");
    EXPECT_EQ(items["c"], "");
    EXPECT_TRUE(Simulator::queryItems(*link("x://h")).empty());
}

TEST(OutsideLinks, WeChatReadsOnlyItsRegisteredAppsLinks) {
    WXApi::resetForTesting();
    WXApi::registerApp("wx00000000000000b2");
    Recorder recorder;
    EXPECT_FALSE(WXApi::handleOpenURL(*link("wx00000000000000ff://oauth?code=1"), &recorder));
    EXPECT_FALSE(WXApi::handleOpenURL(*link("wx00000000000000b2://elsewhere?code=1"), &recorder));
    EXPECT_TRUE(WXApi::handleOpenURL(*link("wx00000000000000b2://oauth?errCode=-2&errStr=%E5%8F%96%E6%B6%88&state=s&code="),
                                     &recorder));
    EXPECT_TRUE(WXApi::handleOpenURL(*link("wx00000000000000b2://pay/?errCode=-1&returnKey="), &recorder));
    ASSERT_EQ(recorder.wechat.size(), 2u);
    auto auth = std::dynamic_pointer_cast<SendAuthResp>(recorder.wechat[0]);
    ASSERT_TRUE(auth);
    EXPECT_EQ(auth->errCode, -2);
    EXPECT_EQ(auth->errStr, "取消");
    EXPECT_EQ(auth->state, "s");
    auto pay = std::dynamic_pointer_cast<PayResp>(recorder.wechat[1]);
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->errCode, -1);
    WXApi::resetForTesting();
}

TEST(OutsideLinks, WeChatInstallationComesFromTheDeviceSettings) {
    auto& device = base::DeviceSettings::shared();
    EXPECT_TRUE(WXApi::isWXAppInstalled());
    EXPECT_TRUE(WXApi::isWXAppSupportApi());
    device.setSetting(kWeChatApiSupportedSetting, "0");
    EXPECT_TRUE(WXApi::isWXAppInstalled());
    EXPECT_FALSE(WXApi::isWXAppSupportApi());
    EXPECT_FALSE(WXApi::sendAuthReq(SendAuthReq{})) << "nothing to hand it to";
    device.setSetting(kWeChatInstalledSetting, "0");
    device.setSetting(kWeChatApiSupportedSetting, "1");
    EXPECT_FALSE(WXApi::isWXAppSupportApi());
    device.removeSetting(kWeChatInstalledSetting);
    device.removeSetting(kWeChatApiSupportedSetting);
}

TEST(OutsideLinks, WeiboReadsAuthorisationAndShareResponses) {
    WeiboSDK::registerApp("1000000001");
    Recorder recorder;
    EXPECT_FALSE(WeiboSDK::handleOpenURL(*link("wb999://response?type=auth"), &recorder));
    EXPECT_FALSE(WeiboSDK::handleOpenURL(*link("wb1000000001://response?type=other"), &recorder));
    EXPECT_TRUE(WeiboSDK::handleOpenURL(
        *link("wb1000000001://response?type=auth&statusCode=0&access_token=T&expires_in=60&uid=42"), &recorder));
    EXPECT_TRUE(WeiboSDK::handleOpenURL(*link("wb1000000001://response?type=share&statusCode=-2"), &recorder));
    ASSERT_EQ(recorder.weibo.size(), 2u);
    auto auth = std::dynamic_pointer_cast<WBAuthorizeResponse>(recorder.weibo[0]);
    ASSERT_TRUE(auth);
    EXPECT_EQ(auth->accessToken, "T");
    EXPECT_EQ(auth->userID, "42");
    ASSERT_TRUE(auth->expirationDate);
    EXPECT_NEAR(auth->expirationDate->timeIntervalSinceNow(), 60, 5);
    EXPECT_TRUE(std::dynamic_pointer_cast<WBSendMessageToWeiboResponse>(recorder.weibo[1]));
    EXPECT_EQ(recorder.weibo[1]->statusCode, -2);
}

TEST(OutsideLinks, QQTellsItsSessionDelegate) {
    auto recorder = std::make_shared<Recorder>();
    auto oauth = TencentOAuth::create("100000001", recorder);
    EXPECT_FALSE(TencentOAuth::HandleOpenURL(*link("tencent999://qzapp/auth?access_token=T")));
    EXPECT_FALSE(TencentOAuth::HandleOpenURL(*link("tencent100000001://response_from_qq?source=x")));
    for (const char* text : {"tencent100000001://qzapp/auth/cancel", "tencent100000001://qzapp/auth/failed",
                             "tencent100000001://qzapp/auth/nonetwork",
                             "tencent100000001://qzapp/auth?access_token=T&expires_in=7200&openid=O"})
        EXPECT_TRUE(TencentOAuth::HandleOpenURL(*link(text))) << text;
    EXPECT_EQ(recorder->qq, (std::vector<std::string>{"cancelled", "failed", "no network", "login"}));
    EXPECT_EQ(oauth->accessToken(), "T");
    EXPECT_EQ(oauth->openId(), "O");
    ASSERT_TRUE(oauth->expirationDate());
}

} // namespace
} // namespace outside
