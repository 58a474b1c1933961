#include "platform/base/Number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/base/Json.h"
#include "platform/base/String.h"

namespace base {
namespace {

TEST(Number, KindsReportTheirTypeCode) {
    struct Case {
        NumberPtr number;
        char code;
    };
    const Case cases[] = {
        {Number::make(true), 'B'},
        {Number::make(static_cast<std::int8_t>(-3)), 'c'},
        {Number::make(static_cast<std::int16_t>(-3)), 's'},
        {Number::make(-3), 'i'},
        {Number::make(static_cast<std::int64_t>(-3)), 'q'},
        {Number::make(static_cast<std::uint8_t>(3)), 'C'},
        {Number::make(static_cast<std::uint16_t>(3)), 'S'},
        {Number::make(3u), 'I'},
        {Number::make(static_cast<std::uint64_t>(3)), 'Q'},
        {Number::make(1.5f), 'f'},
        {Number::make(1.5), 'd'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.number->typeCode(), c.code);
        EXPECT_EQ(c.number->objCType()[0], c.code);
        EXPECT_EQ(c.number->objCType()[1], '\0');
    }
}

// 64-bit extremes survive boxing, every exact reading, text and JSON.
TEST(Number, ExactSixtyFourBitRoundTrips) {
    struct Case {
        NumberPtr number;
        const char* text;
        bool isUnsigned;
    };
    const Case cases[] = {
        {Number::make(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808", false},
        {Number::make(std::numeric_limits<std::int64_t>::max()), "9223372036854775807", false},
        {Number::make(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615", true},
        {Number::make(static_cast<std::int64_t>((1LL << 53) + 1)), "9007199254740993", false},
        {Number::make(static_cast<std::int64_t>(-(1LL << 53) - 1)), "-9007199254740993", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.number->stringValue(), c.text);
        if (c.isUnsigned) {
            EXPECT_EQ(std::to_string(c.number->unsignedLongLongValue()), c.text);
        } else {
            EXPECT_EQ(std::to_string(c.number->longLongValue()), c.text);
        }

        auto json = Json::write(c.number, {.fragmentsAllowed = true});
        ASSERT_TRUE(json.ok());
        EXPECT_EQ(json.value(), c.text);
        auto back = Json::parse(json.value(), {.allowFragments = true});
        ASSERT_TRUE(back.ok());
        auto number = as<Number>(back.value());
        ASSERT_TRUE(number);
        EXPECT_TRUE(number->isEqual(*c.number));
        EXPECT_EQ(number->stringValue(), c.text);
        EXPECT_EQ(number->isUnsignedInteger(), c.isUnsigned);
    }
}

TEST(Number, EqualityIsExactAcrossKinds) {
    struct Case {
        NumberPtr a;
        NumberPtr b;
        bool equal;
    };
    const std::uint64_t big = (1ULL << 53) + 1;
    const Case cases[] = {
        {Number::make(1), Number::make(1.0), true},
        {Number::make(true), Number::make(1), true},
        {Number::make(false), Number::make(0.0), true},
        {Number::make(0.5f), Number::make(0.5), true},
        {Number::make(0.1f), Number::make(0.1), false}, // 0.1f is not the double 0.1
        {Number::make(static_cast<std::int64_t>(big)), Number::make(static_cast<double>(big)), false},
        {Number::make(static_cast<std::uint64_t>(big)), Number::make(static_cast<std::int64_t>(big)), true},
        {Number::make(std::numeric_limits<std::uint64_t>::max()), Number::make(-1), false},
        {Number::make(std::numeric_limits<std::uint64_t>::max()), Number::make(18446744073709551616.0), false},
        {Number::make(std::nan("")), Number::make(std::nan("")), true},
        {Number::make(-0.0), Number::make(0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a->description() + " vs " + c.b->description());
        EXPECT_EQ(c.a->isEqual(*c.b), c.equal);
        EXPECT_EQ(c.b->isEqual(*c.a), c.equal);
        if (c.equal) {
            EXPECT_EQ(c.a->hash(), c.b->hash());
        }
    }
}

TEST(Number, CompareOrdersExactlyAcrossKinds) {
    auto two53 = Number::make(static_cast<double>(1ULL << 53));
    auto two53plus1 = Number::make(static_cast<std::int64_t>((1LL << 53) + 1));
    EXPECT_EQ(two53->compare(*two53plus1), -1);
    EXPECT_EQ(two53plus1->compare(*two53), 1);
    EXPECT_EQ(Number::make(-1)->compare(*Number::make(std::numeric_limits<std::uint64_t>::max())), -1);
    EXPECT_EQ(Number::make(2.5)->compare(*Number::make(2)), 1);
    EXPECT_EQ(Number::make(-2.5)->compare(*Number::make(-2)), -1);
    EXPECT_EQ(Number::make(std::nan(""))->compare(*Number::make(-1e308)), -1);
}

TEST(Number, ConversionsBetweenKinds) {
    auto negative = Number::make(-1);
    EXPECT_EQ(negative->unsignedLongLongValue(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(negative->unsignedCharValue(), 255);
    EXPECT_TRUE(negative->boolValue());

    auto wide = Number::make(static_cast<std::int64_t>(0x1'0000'0005));
    EXPECT_EQ(wide->intValue(), 5); // truncates like a C cast

    auto fractional = Number::make(-2.75);
    EXPECT_EQ(fractional->intValue(), -2);
    EXPECT_EQ(fractional->longLongValue(), -2);

    // Out-of-range floating values saturate rather than being undefined.
    EXPECT_EQ(Number::make(1e30)->longLongValue(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Number::make(-1e30)->intValue(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Number::make(1e30)->unsignedLongLongValue(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(Number::make(std::nan(""))->intValue(), 0);
    EXPECT_TRUE(std::isinf(Number::make(1e300)->floatValue()));

    EXPECT_EQ(Number::make(true)->stringValue(), "1");
    EXPECT_EQ(Number::make(0.1)->stringValue(), "0.1");
    EXPECT_EQ(Number::make(0.1f)->stringValue(), "0.1");
    EXPECT_EQ(Number::make(3.0)->stringValue(), "3");
    EXPECT_DOUBLE_EQ(Number::make(static_cast<std::uint64_t>(1) << 63)->doubleValue(), 9223372036854775808.0);
}

} // namespace
} // namespace base
