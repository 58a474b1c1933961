#include "app/Room/Views/GiftCounts.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(GiftCounts, TypedTextsGiveTheValueOfTheirLeadingDigitsAndSaturatePast64Bits) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    const struct {
        const char* text;
        std::int64_t value;
    } cases[] = {
        {"", 0},
        {"0", 0},
        {"012", 12},
        {"520", 520},
        {"  66x", 66},
        {"x10", 0},
        {"-5", -5},
        {"9223372036854775807", kMax},
        {"9223372036854775808", kMax},
        {"99999999999999999999999", kMax},
        {"-99999999999999999999999", std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) EXPECT_EQ(gift_counts::leadingValue(c.text), c.value) << c.text;
}

TEST(GiftCounts, CountTexts) {
    EXPECT_EQ(gift_counts::countWithName(1, gift_counts::kSingleName), "x1 (一心一意)");
    EXPECT_EQ(gift_counts::countWithName(1314, "一生一世"), "x1314 (一生一世)");
    EXPECT_EQ(gift_counts::redPacketParts(10), "10个随机红包");
}

} // namespace
