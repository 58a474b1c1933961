#include "platform/base/CheckedMath.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace {

using I64 = std::int64_t;
constexpr I64 kMax = std::numeric_limits<I64>::max();
constexpr I64 kMin = std::numeric_limits<I64>::min();

struct Case {
    const char* name;
    I64 a, b;
    std::optional<I64> add, sub, mul;  // nullopt: overflows
    I64 satAdd, satSub, satMul;
};

TEST(CheckedMath, SixtyFourBitEdges) {
    const Case cases[] = {
        {"small", 3, 4, 7, -1, 12, 7, -1, 12},
        {"max plus one", kMax, 1, std::nullopt, kMax - 1, kMax, kMax, kMax - 1, kMax},
        {"min minus one", kMin, 1, kMin + 1, std::nullopt, kMin, kMin + 1, kMin, kMin},
        {"two halves of 2^63", I64{1} << 62, I64{1} << 62, std::nullopt, 0, std::nullopt, kMax, 0, kMax},
        {"min times minus one", kMin, -1, std::nullopt, kMin + 1, std::nullopt, kMin, kMin + 1, kMax},
        {"max times minus two", kMax, -2, kMax - 2, std::nullopt, std::nullopt, kMax - 2, kMax, kMin},
        {"min minus max", kMin, kMax, -1, std::nullopt, std::nullopt, -1, kMin, kMin},
        {"max minus min", kMax, kMin, -1, std::nullopt, std::nullopt, -1, kMax, kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::checkedAdd(c.a, c.b), c.add);
        EXPECT_EQ(base::checkedSub(c.a, c.b), c.sub);
        EXPECT_EQ(base::checkedMul(c.a, c.b), c.mul);
        EXPECT_EQ(base::saturatingAdd(c.a, c.b), c.satAdd);
        EXPECT_EQ(base::saturatingSub(c.a, c.b), c.satSub);
        EXPECT_EQ(base::saturatingMul(c.a, c.b), c.satMul);
    }
}

TEST(CheckedMath, UnsignedAndNarrowing) {
    EXPECT_EQ(base::saturatingSub<std::uint32_t>(3, 5), 0u);
    EXPECT_EQ(base::saturatingMul<std::uint32_t>(1u << 20, 1u << 20), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(base::checkedCast<int>(kMax), std::nullopt);
    EXPECT_EQ(base::checkedCast<int>(I64{-5}), -5);
    EXPECT_EQ(base::checkedCast<std::uint32_t>(I64{-1}), std::nullopt);
    EXPECT_EQ(base::saturatingCast<int>(kMax), std::numeric_limits<int>::max());
    EXPECT_EQ(base::saturatingCast<int>(kMin), std::numeric_limits<int>::min());
    EXPECT_EQ(base::saturatingCast<std::uint8_t>(-7), 0);
    EXPECT_EQ(base::clampTo<I64>(kMax, 0, 99), 99);
    EXPECT_EQ(base::clampTo<I64>(kMin, 0, 99), 0);
}

TEST(CheckedMath, DoublesAndDistances) {
    constexpr double kTwo63 = 9223372036854775808.0;
    const struct {
        const char* name;
        double value;
        I64 asI64;
        std::uint64_t asU64;
        int asInt;
    } casts[] = {
        {"small", 41.9, 41, 41, 41},
        {"negative", -2.5, -2, 0, -2},
        {"2^63", kTwo63, kMax, std::uint64_t{1} << 63, std::numeric_limits<int>::max()},
        {"2^64", kTwo63 * 2, kMax, std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<int>::max()},
        {"below the minimum", -kTwo63 * 4, kMin, 0, std::numeric_limits<int>::min()},
        {"infinity", std::numeric_limits<double>::infinity(), kMax, std::numeric_limits<std::uint64_t>::max(),
         std::numeric_limits<int>::max()},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0, 0, 0},
    };
    for (const auto& c : casts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::saturatingCast<I64>(c.value), c.asI64);
        EXPECT_EQ(base::saturatingCast<std::uint64_t>(c.value), c.asU64);
        EXPECT_EQ(base::saturatingCast<int>(c.value), c.asInt);
    }
    const struct {
        I64 a, b;
        std::uint64_t distance;
    } distances[] = {
        {7, 3, 4}, {3, 7, 4}, {kMax, kMin, std::numeric_limits<std::uint64_t>::max()},
        {kMin, kMax, std::numeric_limits<std::uint64_t>::max()}, {kMin, 0, std::uint64_t{1} << 63}, {-1, kMin, kMax},
    };
    for (const auto& d : distances) EXPECT_EQ(base::distance(d.a, d.b), d.distance) << d.a << " " << d.b;
}

}  // namespace
