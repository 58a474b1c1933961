#include "app/NetWork/ErrorQVAppError.h"

#include <gtest/gtest.h>

#include "app/NetWork/QVError.h"
#include "platform/base/Dictionary.h"
#include "platform/base/ErrorObject.h"
#include "platform/base/String.h"

namespace {

std::string textFor(const base::Error& error, std::string_view key) {
    auto text = error.userInfo ? error.userInfo->objectForKeyAs<base::String>(key) : nullptr;
    return text ? text->utf8() : "<absent>";
}

TEST(ErrorQVAppError, ServerFailuresCarryCodeAndMessage) {
    auto error = errorWithCode("INVALID_TOKEN", "登录已过期");
    EXPECT_EQ(error.domain, "com.korvu.quenvar.errorDomain");
    EXPECT_EQ(error.code, 0);
    EXPECT_EQ(codeForError(error), "INVALID_TOKEN");
    EXPECT_EQ(textFor(error, "error_msg"), "登录已过期");
    EXPECT_EQ(titleForError(error), "登录已过期");
    EXPECT_EQ(httpStatusCode(error), 0);

    auto silent = errorWithCode("0");
    ASSERT_NE(silent.userInfo, nullptr);
    EXPECT_EQ(silent.userInfo->count(), 1u) << "no message, no \"error_msg\"";
    EXPECT_EQ(codeForError(silent), "0");
    EXPECT_EQ(titleForError(silent), "网络连接失败，请稍后再试");
}

struct TitleCase {
    const char* domain;
    std::int64_t code;
    const char* message; // null: none
    const char* title;
};

TEST(ErrorQVAppError, TitlesForEveryKindOfError) {
    const TitleCase cases[] = {
        {"NSURLErrorDomain", -1001, nullptr, "连接超时"},
        {"NSURLErrorDomain", -1001, "ignored", "连接超时"},
        {"NSURLErrorDomain", -999, "ignored", "网络连接失败，请稍后再试"},
        {"NSURLErrorDomain", -1009, "ignored", "网络连接失败，请稍后再试"},
        {"NSURLErrorDomain", -1011, nullptr, "网络连接失败，请稍后再试"},
        {"NSURLErrorDomain", 404, nullptr, "网络连接失败，请稍后再试"},
        {"NSURLErrorDomain", -1011, "服务器开小差了", "服务器开小差了"},
        {"NSPOSIXErrorDomain", 54, "ignored", "网络连接失败，请稍后再试"},
        {"com.korvu.quenvar.errorDomain", 0, "余额不足", "余额不足"},
        {"some.other.domain", 7, nullptr, "网络连接失败，请稍后再试"},
        {"some.other.domain", 7, "其他", "其他"},
    };
    for (const auto& c : cases) {
        auto info = c.message ? base::Dictionary::make({{"error_msg", base::String::make(c.message)}}) : nullptr;
        base::Error error(c.domain, c.code, info);
        EXPECT_EQ(titleForError(error), c.title) << c.domain << " " << c.code;
    }
}

TEST(ErrorQVAppError, HttpStatusStaysWithTheErrorAndNotWithItsCopies) {
    auto error = errorWithCode("SERVER_ERROR", "出错了", 502);
    EXPECT_EQ(httpStatusCode(error), 502);
    base::Error sameError = error;
    EXPECT_EQ(httpStatusCode(sameError), 502);

    auto copy = errorWithNSError(&error);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->domain, error.domain);
    EXPECT_EQ(copy->code, error.code);
    ASSERT_NE(copy->userInfo, nullptr);
    EXPECT_TRUE(copy->userInfo->isEqual(*error.userInfo));
    EXPECT_EQ(httpStatusCode(*copy), 0) << "copies do not carry the status";
    setHttpStatusCode(*copy, 404);
    EXPECT_EQ(httpStatusCode(*copy), 404);
    EXPECT_EQ(httpStatusCode(error), 502);

    EXPECT_FALSE(errorWithNSError(nullptr));
    EXPECT_FALSE(errorWithNSError(std::optional<base::Error>()));

    base::Error bare("NSURLErrorDomain", -1011);
    EXPECT_EQ(httpStatusCode(bare), 0);
    setHttpStatusCode(bare, 500);
    EXPECT_EQ(httpStatusCode(bare), 500);
}

TEST(ErrorQVAppError, FixedErrorsAreHandedOutAsCopies) {
    struct Case {
        base::Error error;
        const char* reason;
        const char* description;
    } cases[] = {
        {qv_unkownError(), "未知", "未知错误!"},
        {qv_notLoggedInError(), "LOGIN_INNEED", "需要登陆"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.error.domain, kQVAppErrorDomain);
        EXPECT_EQ(c.error.code, -1);
        EXPECT_EQ(textFor(c.error, base::kLocalizedFailureReasonKey), c.reason);
        EXPECT_EQ(textFor(c.error, base::kLocalizedDescriptionKey), c.description);
        EXPECT_EQ(textFor(c.error, "error_msg"), c.description);
        EXPECT_FALSE(codeForError(c.error));
        EXPECT_EQ(titleForError(c.error), c.description);
        EXPECT_EQ(c.error.localizedDescription(), c.description);
    }
    auto first = qv_unkownError();
    setHttpStatusCode(first, 500);
    EXPECT_EQ(httpStatusCode(qv_unkownError()), 0);
}

} // namespace
