#include "app/Tools/Category/NumberQVAdd.h"

#include <gtest/gtest.h>

#include "app/Tools/QVNumberFormatter.h"
#include "platform/base/Locale.h"
#include "platform/base/Number.h"

namespace {

// Runs a test in a locale and puts the previous one back.
class ScopedLocale {
public:
    explicit ScopedLocale(std::string identifier) : previous_(base::currentLocaleIdentifier()) {
        base::setCurrentLocaleIdentifier(std::move(identifier));
    }
    ~ScopedLocale() { base::setCurrentLocaleIdentifier(previous_); }

private:
    std::string previous_;
};

TEST(NumberQVAddTest, NumbersFromText) {
    ScopedLocale english("en_US");
    struct Case {
        const char* text;
        std::optional<double> value;
        bool integer;
    };
    const Case cases[] = {
        {" 0x1F ", 31, true},       {"0XfF", 255, true},      {"-0x10", -16, true},
        {"0x", std::nullopt, false}, {"0xzz", std::nullopt, false}, {"0x1FFFFFFFF", 4294967295.0, true},
        {"12,345", 12345, true},    {"1.5", 1.5, false},      {"-1,234.5", -1234.5, false},
        {"42", 42, true},           {"abc", std::nullopt, false}, {"12abc", std::nullopt, false},
        {"", std::nullopt, false},  {"  \n", std::nullopt, false},
    };
    for (const auto& c : cases) {
        auto number = NumberQVAdd::numberWithString(c.text);
        ASSERT_EQ(bool(number), bool(c.value)) << c.text;
        if (!number) continue;
        EXPECT_DOUBLE_EQ(number->doubleValue(), *c.value) << c.text;
        EXPECT_EQ(number->isInteger(), c.integer) << c.text;
    }
    // Large integers stay exact.
    auto big = NumberQVAdd::numberWithString("9,007,199,254,740,993");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->longLongValue(), 9007199254740993LL);
}

TEST(NumberQVAddTest, WrappedDescriptionUsesWanAboveNineThousandNineHundredNinetyNine) {
    const std::pair<std::shared_ptr<base::Number>, const char*> cases[] = {
        {base::Number::make(9999), "9999"},     {base::Number::make(10000), "1.0万"},
        {base::Number::make(123456), "12.3万"}, {base::Number::make(0), "0"},
        {base::Number::make(10000.9), "1.0万"}, {base::Number::make(12.5), "12.5"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(NumberQVAdd::wrappedDescription(*number), text) << text;
}

TEST(NumberQVAddTest, DecimalStyleFollowsTheLocale) {
    {
        ScopedLocale chinese("zh_CN");
        EXPECT_EQ(NumberQVAdd::toDecimalStyleString(*base::Number::make(1234567)), "1,234,567");
        EXPECT_EQ(QVNumberFormatter::localizedStringWithDecimalStyleFromNumber(*base::Number::make(1234.5)), "1,234.5");
    }
    EXPECT_EQ(QVNumberFormatter::decimalStyleString(*base::Number::make(1234567.5), "de_DE"), "1.234.567,5");
    EXPECT_EQ(QVNumberFormatter::decimalStyleString(*base::Number::make(18446744073709551615ULL), "en_US"),
              "18,446,744,073,709,551,615");
    auto german = QVNumberFormatter::numberFromDecimalStyleString("1.234,5", "de_DE");
    ASSERT_TRUE(german);
    EXPECT_DOUBLE_EQ(german->doubleValue(), 1234.5);
}

} // namespace
