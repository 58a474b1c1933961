#include "app/Tools/Category/DateNSDateExt.h"

#include <gtest/gtest.h>

#include "platform/base/Date.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"
#include "platform/typeset/AttributedString.h"

namespace {

constexpr double kNSDateExtNoonJuly15 = 1468555200;        // 2016-07-15 12:00:00 in Shanghai (UTC+8)
constexpr double kTenPastMidnightJuly15 = 1468512600;  // 2016-07-15 00:10:00
constexpr double kTenPastMidnightJan1 = 1451578200;    // 2016-01-01 00:10:00

// The virtual clock at a wall time in Shanghai.
class ShanghaiClock {
public:
    explicit ShanghaiClock(double now) {
        clock_->setTimeZone("Asia/Shanghai");
        setNow(now);
    }
    void setNow(double seconds) {
        clock_->setWallTime(base::WallTime(std::chrono::duration_cast<base::WallTime::duration>(
            std::chrono::duration<double>(seconds))));
    }

private:
    base::ScopedVirtualClock clock_;
};

std::string feedTextAgo(double secondsAgo) {
    return DateNSDateExt::stringForFeed(*base::Date::make(kNSDateExtNoonJuly15 - secondsAgo));
}

TEST(DateNSDateExtTest, FeedTextsAtEachBoundary) {
    ShanghaiClock clock(kNSDateExtNoonJuly15);
    const std::pair<double, const char*> cases[] = {
        {-299, "刚刚"},      {-10, "刚刚"},       {0, "刚刚"},          {299, "刚刚"},
        {300, "5分钟前"},    {599, "5分钟前"},    {600, "10分钟前"},    {1199, "10分钟前"},
        {1200, "20分钟前"},  {1799, "20分钟前"},  {1800, "半小时前"},   {2699, "半小时前"},
        {2700, "1小时前"},   {3599, "1小时前"},   {3600, "今天 11:00"}, {43199, "今天 00:00"},
        {-300, "07-15 12:05"},  // later today but five minutes or more ahead
        {-301, "07-15 12:05"},
        {43201, "昨天 23:59"},  {40 * 3600, "07-13 20:00"},
    };
    for (const auto& [ago, text] : cases) EXPECT_EQ(feedTextAgo(ago), text) << ago << " s ago";
}

TEST(DateNSDateExtTest, FeedTextsAcrossMidnightAndTheNewYear) {
    ShanghaiClock clock(kTenPastMidnightJuly15);
    EXPECT_EQ(DateNSDateExt::stringForFeed(*base::Date::make(kTenPastMidnightJuly15 - 660)), "昨天 23:59");
    EXPECT_EQ(DateNSDateExt::stringForFeed(*base::Date::make(kTenPastMidnightJuly15 - 60)), "刚刚");

    clock.setNow(kTenPastMidnightJan1);
    EXPECT_EQ(DateNSDateExt::stringForFeed(*base::Date::make(kTenPastMidnightJan1 - 660)), "昨天 23:59");
    EXPECT_EQ(DateNSDateExt::stringForFeed(*base::Date::make(kTenPastMidnightJan1 - 40 * 3600)),
              "2015-12-30 08:10");
}

TEST(DateNSDateExtTest, TheClocksZoneDecidesWhatIsToday) {
    ShanghaiClock clock(kTenPastMidnightJuly15);
    auto lateYesterdayInShanghai = base::Date::make(kTenPastMidnightJuly15 - 3600);  // 23:10 on the 14th
    EXPECT_FALSE(DateNSDateExt::isToday(*lateYesterdayInShanghai));
    EXPECT_TRUE(DateNSDateExt::isYesterday(*lateYesterdayInShanghai));

    base::ScopedVirtualClock utc;  // the same instants in UTC: both on the 14th
    utc->setWallTime(base::WallTime(std::chrono::seconds(static_cast<long long>(kTenPastMidnightJuly15))));
    EXPECT_TRUE(DateNSDateExt::isToday(*lateYesterdayInShanghai));
}

TEST(DateNSDateExtTest, BirthdaysAndTheLastHalfHour) {
    ShanghaiClock clock(kNSDateExtNoonJuly15);
    EXPECT_TRUE(DateNSDateExt::isTodayBirthday(*base::Date::make(kNSDateExtNoonJuly15 - 20 * 365.25 * 86400)));
    EXPECT_FALSE(DateNSDateExt::isTodayBirthday(*base::Date::make(kNSDateExtNoonJuly15 - 86400)));

    const double midnight = kNSDateExtNoonJuly15 + 12 * 3600;  // 2016-07-16 00:00
    const std::pair<double, bool> cases[] = {
        {midnight - 31 * 60, false},  // 23:29
        {midnight - 30 * 60, true},   // 23:30
        {midnight - 60, true},        // 23:59
        {midnight, false},            // 00:00
        {kNSDateExtNoonJuly15, false},
    };
    for (const auto& [seconds, last] : cases)
        EXPECT_EQ(DateNSDateExt::isLast30Mins(*base::Date::make(seconds)), last) << seconds;
}

TEST(DateNSDateExtTest, ScheduleTexts) {
    ShanghaiClock clock(kNSDateExtNoonJuly15);
    auto date = base::Date::make(kNSDateExtNoonJuly15 + 86400 + 3 * 3600 + 5 * 60);  // 2016-07-16 15:05
    EXPECT_EQ(DateNSDateExt::stringForTimeQuenvar(*date), "07月16日 15:05");
    EXPECT_EQ(DateNSDateExt::stringForHourQuenvar(*date), "15:05");
    EXPECT_EQ(DateNSDateExt::stringForDayQuenvar(*date), "07-16");
    EXPECT_EQ(DateNSDateExt::stringForTimeToday(*date), "今天 15:05");
    EXPECT_EQ(DateNSDateExt::stringForTimeTomorrow(*date), "明天 15:05");
    EXPECT_EQ(DateNSDateExt::stringForTimeCommon(*date), "07月16日 15:05");
    EXPECT_EQ(DateNSDateExt::stringForDateline(*date), "2016-07-16");
}

TEST(DateNSDateExtTest, AttributedScheduleTextsColourOnlyTheDayWord) {
    ShanghaiClock clock(kNSDateExtNoonJuly15);
    auto date = base::Date::make(kNSDateExtNoonJuly15);
    for (auto text : {DateNSDateExt::attributedStringForTimeToday(*date),
                      DateNSDateExt::attributedStringForTimeTomorrow(*date)}) {
        ASSERT_EQ(text->runs().size(), 2u) << text->string();
        EXPECT_EQ(text->runs()[0].range, (base::Range{0, 2}));
        EXPECT_EQ(text->runs()[0].attributes.foregroundColor(), gfx::Color::redColor());
        EXPECT_FALSE(text->runs()[1].attributes.foregroundColor());
    }
    EXPECT_EQ(DateNSDateExt::attributedStringForTimeToday(*date)->string(), "今天 12:00");
    auto common = DateNSDateExt::attributedStringForCommon(*date);
    EXPECT_EQ(common->string(), "07月15日 12:00");
    ASSERT_EQ(common->runs().size(), 1u);
    EXPECT_FALSE(common->runs()[0].attributes.foregroundColor());
}

} // namespace
