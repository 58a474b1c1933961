#include "platform/base/DecimalNumber.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using base::DecimalNumber;

TEST(DecimalNumberTest, ReadsAndPrintsDecimalTextExactly) {
    struct Case {
        const char* text;
        const char* printed;
        double value;
    };
    const std::vector<Case> cases = {
        {"12.50", "12.5", 12.5},
        {"0.1", "0.1", 0.1},
        {"-0.001", "-0.001", -0.001},
        {"1200", "1200", 1200},
        {"  7", "7", 7},
        {"+3.", "3", 3},
        {".5", "0.5", 0.5},
        {"1.5e3", "1500", 1500},
        {"25e-3", "0.025", 0.025},
        {"12abc", "12", 12},
        {"1e", "1", 1},
        {"000123.4500", "123.45", 123.45},
        {"-0", "0", 0},
        {"12345678901234567890", "12345678901234567890", 12345678901234567890.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto number = DecimalNumber::fromString(c.text);
        ASSERT_NE(number, nullptr);
        EXPECT_FALSE(number->isNotANumber());
        EXPECT_EQ(number->stringValue(), c.printed);
        EXPECT_DOUBLE_EQ(number->doubleValue(), c.value);
    }
}

TEST(DecimalNumberTest, TextWithoutDigitsOrOutOfRangeIsNotANumber) {
    for (const char* text : {"", "abc", "-", ".", "e5", " ", "1e200"}) {
        SCOPED_TRACE(text);
        auto number = DecimalNumber::fromString(text);
        EXPECT_TRUE(number->isNotANumber());
        EXPECT_EQ(number->stringValue(), "NaN");
        EXPECT_TRUE(std::isnan(number->doubleValue()));
    }
    EXPECT_EQ(DecimalNumber::fromString("1e-200")->stringValue(), "0"); // underflow reads as zero
}

TEST(DecimalNumberTest, IsANumberForReadersAndComparisons) {
    auto price = DecimalNumber::fromString("42.75");
    EXPECT_EQ(price->intValue(), 42);
    EXPECT_EQ(price->longLongValue(), 42);
    EXPECT_EQ(std::string(price->objCType()), "d");
    EXPECT_TRUE(price->isEqual(*DecimalNumber::fromString("42.750")));
    EXPECT_FALSE(price->isEqual(*DecimalNumber::fromString("42.7")));
    EXPECT_TRUE(price->isEqual(*base::Number::make(42.75)));
    EXPECT_TRUE(base::Number::make(42.75)->isEqual(*price));
    EXPECT_EQ(price->hash(), base::Number::make(42.75)->hash());
}

TEST(DecimalNumberTest, ComesFromOtherNumbersByTheirDecimalValue) {
    EXPECT_EQ(DecimalNumber::fromNumber(*base::Number::make(0.1))->stringValue(), "0.1");
    EXPECT_EQ(DecimalNumber::fromNumber(*base::Number::make(-9223372036854775807LL - 1))->stringValue(),
              "-9223372036854775808");
    EXPECT_EQ(DecimalNumber::fromNumber(*base::Number::make(18446744073709551615ULL))->stringValue(),
              "18446744073709551615");
    EXPECT_EQ(DecimalNumber::fromNumber(*base::Number::make(true))->stringValue(), "1");
    EXPECT_EQ(DecimalNumber::fromNumber(*base::Number::make(1e21))->stringValue(), "1000000000000000000000");
    EXPECT_TRUE(DecimalNumber::fromNumber(*base::Number::make(std::nan("")))->isNotANumber());
    EXPECT_EQ(DecimalNumber::make(1250, -2)->stringValue(), "12.5");
    EXPECT_EQ(DecimalNumber::make(5, 0, true)->stringValue(), "-5");
}

} // namespace
