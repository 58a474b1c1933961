// WeChat, QQ and Weibo sign-ins through the simulator: outcomes, the failure
// table, the 5 s time-out after the app comes back, late answers, and the
// adapters' link dispatch and WeChat Pay results.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "app/LoginGuide/QVLoginHistory.h"
#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/LoginGuide/QVLoginUtility.h"
#include "app/LoginGuide/QVTPPAlipay.h"
#include "app/LoginGuide/QVTPPManager.h"
#include "app/LoginGuide/QVTPPSinaWeibo.h"
#include "app/LoginGuide/QVTPPTencentQQ.h"
#include "app/LoginGuide/QVTPPUMeng.h"
#include "app/LoginGuide/QVTPPWeChat.h"
#include "app/NetWork/QVError.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVProfile.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Array.h"
#include "platform/base/Date.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/LinkSocket.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/base/VirtualClock.h"
#include "platform/outside/AlipaySDK.h"
#include "platform/outside/Simulator.h"
#include "platform/outside/WXApi.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using account_testing::AccountTest;
using account_testing::LoginOutcome;
using account_testing::NotificationTrail;

std::string outsideMessage(const std::optional<base::Error>& error) {
    auto message = error ? QVError::messageWithError(*error) : std::nullopt;
    return message ? *message : "<none>";
}

class OutsidePlatformTest : public AccountTest {
protected:
    void logIn(int platform, LoginOutcome& outcome) {
        QVLoginManagerV3::defaultManager().logInWithPlatform(platform, nullptr, {}, outcome.handler());
    }
    // Advances the virtual clock in steps, letting the loop run between them.
    void advance(base::Duration step) {
        (*clock_)->advance(step);
        base::RunLoop::main().runPending();
    }
    // The last link the simulator sent that starts with `prefix` ("" when none).
    std::string sentLink(const std::string& prefix) const {
        auto data = base::as<base::Dictionary>(hook("__test/sim/log"));
        auto log = data ? base::as<base::Array>(data->objectForKey("log")) : nullptr;
        std::string found;
        for (std::size_t i = 0; log && i < log->count(); ++i) {
            auto entry = base::as<base::Dictionary>(log->objectAtIndex(i));
            auto url = entry ? base::as<base::String>(entry->objectForKey("url")) : nullptr;
            if (url && url->utf8().starts_with(prefix)) found = url->utf8();
        }
        return found;
    }
    // Opens `link` in the app as another app would, and waits until it was handled.
    void openLink(const std::string& link) {
        auto line = base::MutableDictionary::make();
        line->setObjectForKey(base::String::make(link), "url");
        line->setObjectForKey(base::String::make("com.tencent.mqq"), "source");
        const int before = delegate_->links;
        ASSERT_TRUE(base::LinkSocket::send(base::AppFolders::dataRoot(), *base::Json::write(line)));
        ASSERT_TRUE(testing_support::runUntil([&] { return delegate_->links > before; }));
    }
};

TEST_F(OutsidePlatformTest, EachPlatformSignsInTheSamePersonToTheSameAccount) {
    struct Case {
        int platform;
        const char* name;
        std::string_view tokenPlatform;
    };
    for (const Case& c : {Case{1, "wechat", kQVAccessTokenPlatformWechat},
                          Case{2, "qq", kQVAccessTokenPlatformTencentQQ},
                          Case{3, "weibo", kQVAccessTokenPlatformSinaWeibo}}) {
        SCOPED_TRACE(c.name);
        std::string firstUser;
        for (int round = 0; round < 2; ++round) {
            nextOutcome(std::string("platform=") + c.name + "&person=dora");
            LoginOutcome outcome;
            logIn(c.platform, outcome);
            ASSERT_TRUE(waitFor(outcome));
            ASSERT_FALSE(outcome.error) << outsideMessage(outcome.error);
            ASSERT_TRUE(outcome.result);
            EXPECT_EQ(outcome.result->token()->platform()->utf8(), c.tokenPlatform);
            const std::string user = outcome.result->token()->userIDText();
            EXPECT_FALSE(user.empty());
            if (round == 0) firstUser = user;
            else EXPECT_EQ(user, firstUser);
            EXPECT_EQ(outcome.calls, 1);
        }
    }
    EXPECT_TRUE(QVLoginManagerV3::defaultManager().history().historys()->empty())
        << "outside sign-ins add no history item";
}

TEST_F(OutsidePlatformTest, FailuresReachTheHandlerAsTheTableSays) {
    struct Case {
        int platform;
        std::string next;
        std::int64_t code;
        std::string message;
    };
    const Case cases[] = {
        {1, "platform=wechat&outcome=cancel", -2, "您取消了授权!"},
        {1, "platform=wechat&outcome=error&errCode=-4", -4, "授权被拒绝"},
        {1, "platform=wechat&state=not-the-one-sent", -1, "微信响应类程序表示错误！"},
        {2, "platform=qq&outcome=cancel", -1, "您取消了登录"},
        {2, "platform=qq&outcome=error", -1, "登录失败"},
        {2, "platform=qq&outcome=no-network", -1, "无网络连接,请设置网络"},
        {2, "platform=qq&state=not-the-one-sent", -1, "登录失败"},
        {3, "platform=weibo&outcome=cancel", -1, "你取消了登录"},
        {3, "platform=weibo&outcome=error&errCode=-8", -8, "未知"},
        {3, "platform=weibo&state=not-the-one-sent", -3, "新浪微博授权失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        becameActive_ = 0;
        nextOutcome(c.next);
        LoginOutcome outcome;
        logIn(c.platform, outcome);
        ASSERT_TRUE(waitFor(outcome));
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->domain, QVError::errorDomain());
        EXPECT_EQ(outcome.error->code, c.code);
        EXPECT_EQ(outsideMessage(outcome.error), c.message);
        EXPECT_FALSE(outcome.result);
        // Whatever comes later (the time-out) does not call again.
        ASSERT_TRUE(waitUntilActiveAgain());
        advance(6s);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(QVAccessToken::currentAccessToken() && QVAccessToken::currentAccessToken()->belongsToUser());
    }
}

TEST_F(OutsidePlatformTest, AReplayedQQOrWeiboGrantSignsNobodyIn) {
    struct Case {
        int platform;
        const char* name;
        std::string linkPrefix;
        std::int64_t code;
        std::string message;
    };
    for (const Case& c : {Case{2, "qq", "tencent100000001://qzapp/auth?", -1, "登录失败"},
                          Case{3, "weibo", "wb1000000001://response?", -3, "新浪微博授权失败"}}) {
        SCOPED_TRACE(c.name);
        // Mallory signs in; her grant's link is kept.
        nextOutcome(std::string("platform=") + c.name + "&person=mallory");
        LoginOutcome mallory;
        logIn(c.platform, mallory);
        ASSERT_TRUE(waitFor(mallory));
        ASSERT_FALSE(mallory.error) << outsideMessage(mallory.error);
        const std::string link = sentLink(c.linkPrefix);
        ASSERT_NE(link.find("access_token="), std::string::npos) << link;

        // With no sign-in pending the link does nothing.
        openLink(link);
        base::RunLoop::main().runPending();

        // Dora's sign-in waits for QQ; the replayed link fails it.
        nextOutcome(std::string("platform=") + c.name + "&outcome=silent&person=dora");
        becameActive_ = 0;
        LoginOutcome dora;
        logIn(c.platform, dora);
        ASSERT_TRUE(waitUntilActiveAgain());
        openLink(link);
        ASSERT_TRUE(waitFor(dora));
        EXPECT_FALSE(dora.result);
        ASSERT_TRUE(dora.error);
        EXPECT_EQ(dora.error->code, c.code);
        EXPECT_EQ(outsideMessage(dora.error), c.message);
        advance(6s);
        EXPECT_EQ(dora.calls, 1);

        // And the platform's grant itself is used up.
        auto url = base::URL::URLWithString(link);
        ASSERT_TRUE(url);
        auto items = outside::Simulator::queryItems(*url);
        std::optional<std::optional<base::Error>> replayed;
        auto expiry = base::Date::make(base::Date::now()->timeIntervalSince1970() + 3600);
        auto answer = [&](const base::ObjectPtr&, const std::optional<base::Error>& error) { replayed = error; };
        if (c.platform == 2)
            QVLoginUtility::sendLoginRequestWithQQAuthToken(items["access_token"], expiry, items["openid"], answer);
        else
            QVLoginUtility::sendLoginRequestWithSinaWeiboAuthToken(items["access_token"], expiry, items["uid"], answer);
        ASSERT_TRUE(testing_support::runUntil([&] { return replayed.has_value(); }));
        EXPECT_TRUE(replayed->has_value()) << "the stand-in takes a grant once";
    }
}

TEST_F(OutsidePlatformTest, WeChatMissingOrTooOldFailsAtOnce) {
    auto& device = base::DeviceSettings::shared();
    device.setSetting(outside::kWeChatInstalledSetting, "0");
    EXPECT_FALSE(QVTPPWeChat::isInstalled());
    LoginOutcome missing;
    logIn(1, missing);
    EXPECT_EQ(missing.calls, 1) << "at once, without a round trip";
    EXPECT_EQ(outsideMessage(missing.error), "请安装微信!");
    EXPECT_EQ(missing.error->code, -1);

    device.setSetting(outside::kWeChatInstalledSetting, "1");
    device.setSetting(outside::kWeChatApiSupportedSetting, "0");
    LoginOutcome old;
    logIn(1, old);
    EXPECT_EQ(old.calls, 1);
    EXPECT_EQ(outsideMessage(old.error), "微信API支持错误");
}

TEST_F(OutsidePlatformTest, NoAnswerTimesOutFiveSecondsAfterTheAppIsActiveAgain) {
    for (const char* platform : {"wechat", "qq", "weibo"}) {
        SCOPED_TRACE(platform);
        nextOutcome(std::string("platform=") + platform + "&outcome=silent");
        becameActive_ = 0;
        LoginOutcome outcome;
        logIn(std::string(platform) == "wechat" ? 1 : std::string(platform) == "qq" ? 2 : 3, outcome);
        ASSERT_TRUE(waitUntilActiveAgain());
        testing_support::runFor(50ms);
        advance(4999ms);
        EXPECT_EQ(outcome.calls, 0);
        advance(1ms);
        ASSERT_EQ(outcome.calls, 1);
        EXPECT_EQ(outsideMessage(outcome.error), "授权超时,请重新授权!");
        EXPECT_EQ(outcome.error->code, -1);
    }
}

TEST_F(OutsidePlatformTest, QQWithAnEmptyTokenWaitsForTheTimeOut) {
    nextOutcome("platform=qq&outcome=empty-token");
    LoginOutcome outcome;
    logIn(2, outcome);
    ASSERT_TRUE(waitUntilActiveAgain());
    testing_support::runFor(100ms);
    EXPECT_EQ(outcome.calls, 0) << "an empty token leaves the handler pending";
    advance(5s);
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_EQ(outsideMessage(outcome.error), "授权超时,请重新授权!");
}

TEST_F(OutsidePlatformTest, AnAnswerOneSecondAfterActiveArrivesOnceAndTheTimeOutDoesNothing) {
    nextOutcome("platform=wechat&delay=1");
    LoginOutcome outcome;
    logIn(1, outcome);
    ASSERT_TRUE(waitUntilActiveAgain());
    advance(1s);
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_FALSE(outcome.error) << outsideMessage(outcome.error);
    advance(5s);
    testing_support::runFor(100ms);
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(OutsidePlatformTest, ASecondAuthorizationReplacesTheFirstHandler) {
    nextOutcome("platform=qq&outcome=silent");
    LoginOutcome first;
    logIn(2, first);
    ASSERT_TRUE(waitUntilActiveAgain());
    becameActive_ = 0;
    LoginOutcome second;
    logIn(2, second);
    ASSERT_TRUE(waitFor(second));
    EXPECT_FALSE(second.error) << outsideMessage(second.error);
    advance(6s);
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
}

TEST_F(OutsidePlatformTest, AnUnreachableSimulatorCountsAsAFailedAppSwitch) {
    outside::Simulator::configure("http://127.0.0.1:9/sim/", linkSocket_->path().string());
    LoginOutcome outcome;
    logIn(2, outcome);
    ASSERT_TRUE(waitUntilActiveAgain());
    advance(5s);
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_EQ(outsideMessage(outcome.error), "授权超时,请重新授权!");
}

TEST_F(OutsidePlatformTest, WeChatPayResultPostsBothNotificationsWithItsCode) {
    NotificationTrail trail({std::string(QVWeChatPayCompletionNotification), std::string(kWxPayNotification)});
    hook("__test/sim/wechat-pay?errCode=-2&socket=" + linkSocket_->path().string(), kQVRequestTypePost);
    ASSERT_TRUE(testing_support::runUntil([&] { return trail.seen.size() == 2; }));
    EXPECT_EQ(trail.names(), (std::vector<std::string>{std::string(QVWeChatPayCompletionNotification),
                                                       std::string(kWxPayNotification)}));
    for (const auto& n : trail.seen) {
        EXPECT_EQ(n.object, nullptr);
        ASSERT_TRUE(n.userInfo);
        auto code = base::as<base::String>(n.userInfo->objectForKey("errCode"));
        ASSERT_TRUE(code);
        EXPECT_EQ(code->utf8(), "-2");
    }
}

TEST_F(OutsidePlatformTest, AnAlipayResultReachesThePaymentThatWaits) {
    std::map<std::string, std::string> result;
    outside::AlipaySDK::setPaymentCallback([&](const std::map<std::string, std::string>& given) { result = given; });
    hook("__test/sim/alipay?resultStatus=6001&socket=" + linkSocket_->path().string(), kQVRequestTypePost);
    ASSERT_TRUE(testing_support::runUntil([&] { return !result.empty(); }));
    EXPECT_EQ(result["resultStatus"], "6001");
    EXPECT_EQ(delegate_->links, 1);
}

TEST_F(OutsidePlatformTest, LinksGoToTheAdapterTheirSchemeNames) {
    auto& manager = QVTPPManager::sharedInstance();
    auto adapterOf = [&](const std::string& link) -> const void* {
        auto url = base::URL::URLWithString(link);
        EXPECT_TRUE(url) << link;
        return url ? static_cast<const void*>(&manager.operatorWithURL(*url)) : nullptr;
    };
    const void* weibo = static_cast<QVTPPOpenable*>(manager.sinaWeibo().get());
    const void* wechat = static_cast<QVTPPOpenable*>(manager.weChat().get());
    const void* qq = static_cast<QVTPPOpenable*>(manager.tencentQQ().get());
    const void* alipay = static_cast<QVTPPOpenable*>(manager.alipay().get());
    const void* umeng = static_cast<QVTPPOpenable*>(manager.umeng().get());
    const std::pair<std::string, const void*> table[] = {
        {"wb1000000001://response?type=auth", weibo},
        {"WB1000000001://response", weibo},
        {"wx00000000000000a1://pay/?errCode=0", wechat},
        {"wx00000000000000b2://oauth?code=x", wechat},
        {"tencent100000001://qzapp/auth", qq},
        {"ravurizez://safepay/?resultStatus=9000", alipay},
        {"RAVURIZEZ://safepay/", alipay},
        {"ravurizez://elsewhere/", umeng},
        {"ravurizez://SAFEPAY/", umeng},
        {"tencent999://response_from_qq?source=x", umeng},
        {"https://example.com/", umeng},
    };
    for (const auto& [link, expected] : table) EXPECT_EQ(adapterOf(link), expected) << link;

    // An Alipay result is answered YES even with nothing to process; launch YES.
    EXPECT_TRUE(manager.applicationOpenURLSourceApplicationAnnotation(
        base::URL::URLWithString("ravurizez://safepay/?resultStatus=6001"), "com.alipay.iphoneclient", nullptr));
    EXPECT_FALSE(manager.alipay()->applicationHandleOpenURL(base::URL::URLWithString("ravurizez://safepay/")));
    EXPECT_TRUE(manager.applicationDidFinishLaunchingWithOptions(nullptr));
}

} // namespace
