#include "platform/base/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

namespace base {
namespace {

Result<int> half(int value) {
    if (value % 2) return Error("test", 7, "odd input");
    return value / 2;
}

Result<void> check(bool good) {
    if (!good) return Error("test", 8);
    return {};
}

TEST(Result, HoldsAValueOrAnError) {
    auto good = half(8);
    ASSERT_TRUE(good);
    EXPECT_EQ(good.value(), 4);
    EXPECT_EQ(*good, 4);

    auto bad = half(3);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().domain, "test");
    EXPECT_EQ(bad.error().code, 7);
    EXPECT_EQ(bad.error().localizedDescription(), "odd input");
    EXPECT_EQ(bad.valueOr(-1), -1);

    EXPECT_TRUE(check(true).ok());
    EXPECT_EQ(check(false).error().code, 8);
}

TEST(Result, ConvertsDerivedPointers) {
    // A shared_ptr<String> is accepted where a Result<ObjectPtr> is returned.
    auto make = []() -> Result<ObjectPtr> { return String::make("x"); };
    auto result = make();
    ASSERT_TRUE(result);
    EXPECT_EQ(describe(result.value()), "x");
}

TEST(Error, DescriptionFallsBackToDomainAndCode) {
    Error plain("base.net", -1001);
    EXPECT_EQ(plain.userInfo, nullptr);
    EXPECT_NE(plain.localizedDescription().find("base.net error -1001"), std::string::npos);

    Error detailed("base.net", 5, Dictionary::make({{kLocalizedDescriptionKey, String::make("timed out")}}));
    EXPECT_EQ(detailed.localizedDescription(), "timed out");
    EXPECT_EQ(detailed.description(), "base.net(5): timed out");
}

TEST(ResultDeathTest, ReadingTheValueOfAFailureStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(half(1).value(), "failed Result");
}

} // namespace
} // namespace base
