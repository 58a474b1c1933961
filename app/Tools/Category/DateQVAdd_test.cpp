#include "app/Tools/Category/DateQVAdd.h"

#include <gtest/gtest.h>

#include "platform/base/Date.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"

namespace {

constexpr double kQVAddNoonJuly15 = 1468555200;    // 2016-07-15 12:00:00 in Shanghai, a Friday
constexpr double kJanuary31 = 1454205600;     // 2016-01-31 10:00:00 in Shanghai

class DateQVAddTest : public ::testing::Test {
protected:
    DateQVAddTest() { clock_->setTimeZone("Asia/Shanghai"); }
    base::ScopedVirtualClock clock_;
};

TEST_F(DateQVAddTest, ComponentsInTheClocksZone) {
    auto date = base::Date::make(kQVAddNoonJuly15 + 0.25);
    EXPECT_EQ(DateQVAdd::year(*date), 2016);
    EXPECT_EQ(DateQVAdd::month(*date), 7);
    EXPECT_EQ(DateQVAdd::day(*date), 15);
    EXPECT_EQ(DateQVAdd::hour(*date), 12);
    EXPECT_EQ(DateQVAdd::minute(*date), 0);
    EXPECT_EQ(DateQVAdd::second(*date), 0);
    EXPECT_NEAR(static_cast<double>(DateQVAdd::nanosecond(*date)), 250e6, 1e6);
    EXPECT_EQ(DateQVAdd::weekday(*date), 6);  // Friday
    EXPECT_EQ(DateQVAdd::weekdayOrdinal(*date), 3);
    EXPECT_FALSE(DateQVAdd::isLeapMonth(*date));
    EXPECT_TRUE(DateQVAdd::isLeapYear(*date));

    clock_->setTimeZone("UTC");
    EXPECT_EQ(DateQVAdd::hour(*date), 4);
}

TEST_F(DateQVAddTest, LeapYearsByTheGregorianRule) {
    const std::pair<std::int64_t, bool> cases[] = {{1900, false}, {2000, true}, {2016, true}, {2015, false}, {2100, false}};
    for (const auto& [year, leap] : cases) EXPECT_EQ(DateQVAdd::isLeapYear(year), leap) << year;
}

TEST_F(DateQVAddTest, CalendarAndFixedArithmetic) {
    auto january31 = base::Date::make(kJanuary31);
    EXPECT_EQ(DateQVAdd::stringWithFormat(*DateQVAdd::dateByAddingMonths(*january31, 1), "yyyy-MM-dd HH:mm"),
              "2016-02-29 10:00");
    EXPECT_EQ(DateQVAdd::stringWithFormat(*DateQVAdd::dateByAddingMonths(*january31, 13), "yyyy-MM-dd"),
              "2017-02-28");
    EXPECT_EQ(DateQVAdd::stringWithFormat(*DateQVAdd::dateByAddingYears(*january31, -1), "yyyy-MM-dd"), "2015-01-31");
    EXPECT_EQ(DateQVAdd::stringWithFormat(*DateQVAdd::dateByAddingWeeks(*january31, 2), "yyyy-MM-dd"), "2016-02-14");

    auto noon = base::Date::make(kQVAddNoonJuly15);
    EXPECT_EQ(DateQVAdd::dateByAddingDays(*noon, -2)->timeIntervalSince1970(), kQVAddNoonJuly15 - 2 * 86400);
    EXPECT_EQ(DateQVAdd::dateByAddingHours(*noon, 5)->timeIntervalSince1970(), kQVAddNoonJuly15 + 5 * 3600);
    EXPECT_EQ(DateQVAdd::dateByAddingMinutes(*noon, 7)->timeIntervalSince1970(), kQVAddNoonJuly15 + 420);
    EXPECT_EQ(DateQVAdd::dateByAddingSeconds(*noon, -9)->timeIntervalSince1970(), kQVAddNoonJuly15 - 9);
}

TEST_F(DateQVAddTest, FormatsAndParsesWithZonesAndLocales) {
    auto noon = base::Date::make(kQVAddNoonJuly15);
    EXPECT_EQ(DateQVAdd::stringWithISOFormat(*noon), "2016-07-15T12:00:00+0800");
    auto parsed = DateQVAdd::dateWithISOFormatString("2016-07-15T04:00:00+0000");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->timeIntervalSince1970(), kQVAddNoonJuly15);
    EXPECT_FALSE(DateQVAdd::dateWithISOFormatString("2016-07-15 04:00:00"));

    EXPECT_EQ(DateQVAdd::stringWithFormatTimeZoneLocale(*noon, "EEE HH:mm", "UTC", "en_US_POSIX"), "Fri 04:00");
    EXPECT_EQ(DateQVAdd::stringWithFormatTimeZoneLocale(*noon, "HH:mm", std::nullopt, std::nullopt), "12:00");
    EXPECT_EQ(DateQVAdd::stringWithFormatTimeZoneLocale(*noon, "HH:mm", "Nowhere/Atlantis", std::nullopt), "12:00");

    auto birthday = DateQVAdd::dateWithString("1990-05-20", "yyyy-MM-dd");
    ASSERT_TRUE(birthday);
    EXPECT_EQ(DateQVAdd::stringWithFormat(*birthday, "yyyy年MM月dd日"), "1990年05月20日");
    EXPECT_FALSE(DateQVAdd::dateWithString("20/05/1990", "yyyy-MM-dd"));
    auto inTokyo = DateQVAdd::dateWithStringFormatTimeZoneLocale("2016-07-15 13:00", "yyyy-MM-dd HH:mm",
                                                                  "Asia/Tokyo", std::nullopt);
    ASSERT_TRUE(inTokyo);
    EXPECT_EQ(inTokyo->timeIntervalSince1970(), kQVAddNoonJuly15);
}

} // namespace
