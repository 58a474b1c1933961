#include "app/NetWork/QVError.h"

#include <gtest/gtest.h>

#include "app/NetWork/ErrorQVAppError.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/ErrorObject.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

base::ObjectPtr infoValue(const base::Error& error, std::string_view key) {
    return error.userInfo ? error.userInfo->objectForKey(key) : nullptr;
}

std::string message(const base::Error& error) {
    auto text = error.userInfo ? error.userInfo->objectForKeyAs<base::String>("error_msg") : nullptr;
    return text ? text->utf8() : "<absent>";
}

TEST(QVError, ErrorsWithCodesMessagesAndUnderlyingErrors) {
    EXPECT_EQ(QVError::errorDomain(), "com.korvu.quenvar.errorDomain");

    auto plain = QVError::errorWithCode(42, std::nullopt);
    EXPECT_EQ(plain.domain, QVError::errorDomain());
    EXPECT_EQ(plain.code, 42);
    EXPECT_EQ(plain.userInfo, nullptr) << "empty user information is left out";
    EXPECT_EQ(QVError::messageWithError(plain), std::nullopt);
    EXPECT_EQ(titleForError(plain), "网络连接失败，请稍后再试");

    base::Error cause("NSURLErrorDomain", -1004);
    auto wrapped = QVError::errorWithCode(3, "连不上", cause);
    EXPECT_EQ(message(wrapped), "连不上");
    EXPECT_EQ(QVError::messageWithError(wrapped), "连不上");
    auto underlying = base::underlyingError(wrapped);
    ASSERT_TRUE(underlying);
    EXPECT_EQ(underlying->code, -1004);

    auto given = base::Dictionary::make({{"extra", base::Number::make(1)}, {"error_msg", base::String::make("old")}});
    auto merged = QVError::errorWithCode(4, given.get(), "new", std::nullopt);
    EXPECT_EQ(message(merged), "new");
    EXPECT_NE(infoValue(merged, "extra"), nullptr);
    EXPECT_EQ(message(QVError::errorWithCode(4, given.get(), std::nullopt, std::nullopt)), "old");
    EXPECT_EQ(given->count(), 2u) << "the given user information is copied, not changed";

    auto unknown = QVError::unknownErrorWithMessage("坏了");
    EXPECT_EQ(unknown.code, -1);
    EXPECT_EQ(message(unknown), "坏了");
}

TEST(QVError, ArgumentErrorsFillTheirDefaultTexts) {
    auto invalid = QVError::invalidArgumentErrorWithName("count", base::Number::make(-3), std::nullopt);
    EXPECT_EQ(invalid.code, 1);
    EXPECT_EQ(message(invalid), "Invalid value for count: -3");
    EXPECT_TRUE(infoValue(invalid, kQVErrorArgumentNameKey)->isEqual(*base::String::make("count")));
    EXPECT_TRUE(infoValue(invalid, kQVErrorArgumentValueKey)->isEqual(*base::Number::make(-3)));

    auto required = QVError::requiredArgumentErrorWithName("token", std::nullopt);
    EXPECT_EQ(required.code, 1);
    EXPECT_EQ(message(required), "Value for token is required.");
    EXPECT_EQ(infoValue(required, kQVErrorArgumentValueKey), nullptr);

    auto collection = base::Array::make({base::Number::make(1), base::String::make("x")});
    auto item = base::String::make("x");
    auto badItem = QVError::invalidCollectionErrorWithName("ids", collection, item, std::nullopt);
    EXPECT_EQ(badItem.code, 1);
    EXPECT_EQ(message(badItem), "Invalid item (x) found in collection for ids: " + collection->description());
    EXPECT_EQ(infoValue(badItem, kQVErrorArgumentValueKey), item);
    EXPECT_EQ(infoValue(badItem, kQVErrorArgumentCollectionKey), collection);
    EXPECT_TRUE(infoValue(badItem, kQVErrorArgumentNameKey)->isEqual(*base::String::make("ids")));

    auto explained = QVError::invalidArgumentErrorWithName(std::nullopt, nullptr, "自定义", base::Error("d", 9));
    EXPECT_EQ(message(explained), "自定义");
    EXPECT_EQ(infoValue(explained, kQVErrorArgumentNameKey), nullptr);
    EXPECT_TRUE(base::underlyingError(explained));
}

TEST(QVError, MessagesOfErrorsFromEveryDomain) {
    base::Error timeOut("NSURLErrorDomain", -1001);
    base::Error badServer("NSURLErrorDomain", -1011, "bad server response");
    base::Error httpStatus("NSURLErrorDomain", 500);
    base::Error other("other", 1, "本地描述");
    EXPECT_EQ(QVError::messageWithError(timeOut), "连接超时");
    EXPECT_EQ(titleForError(timeOut), "连接超时");
    EXPECT_EQ(QVError::messageWithError(badServer), "网络连接失败，请稍后再试");
    EXPECT_EQ(QVError::messageWithError(httpStatus), "网络连接失败，请稍后再试");
    EXPECT_EQ(titleForError(httpStatus), "网络连接失败，请稍后再试");
    EXPECT_EQ(QVError::messageWithError(other), "本地描述");
    EXPECT_EQ(QVError::messageWithError(nullptr), std::nullopt);
    EXPECT_EQ(QVError::messageWithError(errorWithCode("X", "服务器说的")), "服务器说的");
}

TEST(QVError, NetworkErrorsByCodeInAnyDomainOrUnderneath) {
    for (std::int64_t code : {-1020, -1019, -1018, -1009, -1006, -1005, -1004, -1003, -1001}) {
        EXPECT_TRUE(QVError::errorIsNetworkError(base::Error("NSURLErrorDomain", code))) << code;
        EXPECT_TRUE(QVError::errorIsNetworkError(base::Error("any.domain", code))) << code;
    }
    for (std::int64_t code : {0, -999, -1000, -1002, -1007, -1011, -1021, 404}) {
        EXPECT_FALSE(QVError::errorIsNetworkError(base::Error("NSURLErrorDomain", code))) << code;
    }
    EXPECT_FALSE(QVError::errorIsNetworkError(nullptr));

    auto once = QVError::errorWithCode(1, std::nullopt, base::Error("NSURLErrorDomain", -1005));
    auto twice = QVError::errorWithCode(2, std::nullopt, once);
    EXPECT_TRUE(QVError::errorIsNetworkError(once));
    EXPECT_TRUE(QVError::errorIsNetworkError(twice));
    EXPECT_FALSE(QVError::errorIsNetworkError(QVError::errorWithCode(2, std::nullopt, base::Error("x", -1011))));
}

} // namespace
