#include "app/LoginGuide/QVLoginUtility.h"

#include <gtest/gtest.h>

#include <chrono>

#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/Tools/Category/CommonFunc.h"
#include "platform/base/Date.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/VirtualClock.h"

namespace {

using namespace std::chrono_literals;

TEST(QVLoginUtilityTest, ExpiresInCountsWholeSecondsTowardZero) {
    base::ScopedVirtualClock clock;
    clock->setWallTime(std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000)));
    const double now = base::Date::now()->timeIntervalSince1970();
    struct Case {
        std::shared_ptr<base::Date> date;
        long long expected;
    };
    const Case cases[] = {
        {base::Date::make(now + 7199.6), 7199},
        {base::Date::make(now - 10), -10},
        {base::Date::make(now - 0.5), 0},
        {nullptr, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(QVLoginUtility::expiresInFromDate(c.date), c.expected);
}

TEST(QVLoginUtilityTest, PlatformTokenIsBase64OfCompactJson) {
    EXPECT_EQ(CommonFunc::textFromBase64String(QVLoginUtility::platformToken(*base::MutableDictionary::make())), "{}")
        << "a WeChat login without a code sends the empty object";
    auto members = base::MutableDictionary::make();
    members->setObjectForKey(base::String::make("T0K"), "access_token");
    members->setObjectForKey(base::Number::make(7199LL), "expires_in");
    members->setObjectForKey(base::String::make("OPEN"), "openid");
    EXPECT_EQ(CommonFunc::textFromBase64String(QVLoginUtility::platformToken(*members)),
              R"({"access_token":"T0K","expires_in":7199,"openid":"OPEN"})");
}

TEST(QVLoginUtilityTest, WeiboStatusMessages) {
    const std::pair<int, const char*> table[] = {
        {0, "授权成功"},        {-1, "你取消了登录"},   {-2, "新浪微博发送失败"}, {-3, "新浪微博授权失败"},
        {-4, "用户取消安装微博客户端"}, {-99, "不支持的请求"}, {-100, "未知错误"}, {-8, "未知"},
    };
    for (const auto& [code, message] : table) EXPECT_EQ(QVLoginManagerV3::messageWithSinaWeiboCode(code), message);
}

} // namespace
