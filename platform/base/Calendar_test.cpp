#include "platform/base/Calendar.h"

#include <gtest/gtest.h>

#include "platform/base/Date.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"

namespace base {
namespace {

constexpr double kCalendarNewYearMorning = 1451647425;  // 2016-01-01 11:23:45 UTC, a Friday
constexpr double kLeapDayNoon = 1456747200;     // 2016-02-29 12:00:00 UTC, a Monday
constexpr double kJanuary31 = 1454198400;       // 2016-01-31 00:00:00 UTC
constexpr double kFebruary29 = 1456704000;      // 2016-02-29 00:00:00 UTC
constexpr double kBeforeSpringForward = 1457802000; // 2016-03-12 12:00 in New York (EST)

struct ComponentCase {
    double seconds;
    const char* zone;
    int firstWeekday;
    int minimumDays;
    CalendarComponents expected;
};

CalendarComponents expect(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                          std::int64_t minute, std::int64_t second, std::int64_t weekday,
                          std::int64_t weekdayOrdinal, std::int64_t weekOfMonth, std::int64_t weekOfYear,
                          std::int64_t yearForWeekOfYear, std::int64_t quarter) {
    CalendarComponents c;
    c.era = 1;
    c.year = year;
    c.month = month;
    c.day = day;
    c.hour = hour;
    c.minute = minute;
    c.second = second;
    c.weekday = weekday;
    c.weekdayOrdinal = weekdayOrdinal;
    c.weekOfMonth = weekOfMonth;
    c.weekOfYear = weekOfYear;
    c.yearForWeekOfYear = yearForWeekOfYear;
    c.quarter = quarter;
    return c;
}

TEST(Calendar, ComponentsInZonesAndWeekRules) {
    const ComponentCase cases[] = {
        {kCalendarNewYearMorning, "Asia/Shanghai", 1, 1, expect(2016, 1, 1, 19, 23, 45, 6, 1, 1, 1, 2016, 1)},
        {kCalendarNewYearMorning, "America/New_York", 1, 1, expect(2016, 1, 1, 6, 23, 45, 6, 1, 1, 1, 2016, 1)},
        // ISO weeks: the first days of 2016 belong to week 53 of 2015.
        {kCalendarNewYearMorning, "UTC", 2, 4, expect(2016, 1, 1, 11, 23, 45, 6, 1, 0, 53, 2015, 1)},
        // The fifth Monday of February, in the tenth week when weeks start on Sunday.
        {kLeapDayNoon, "UTC", 1, 1, expect(2016, 2, 29, 12, 0, 0, 2, 5, 5, 10, 2016, 1)},
        {kLeapDayNoon, "Pacific/Kiritimati", 1, 1, expect(2016, 3, 1, 2, 0, 0, 3, 1, 1, 10, 2016, 1)},
    };
    for (const auto& c : cases) {
        Calendar calendar("en_US_POSIX");
        ASSERT_TRUE(calendar.setTimeZone(c.zone));
        calendar.setFirstWeekday(c.firstWeekday);
        calendar.setMinimumDaysInFirstWeek(c.minimumDays);
        const auto got = calendar.components(Date(c.seconds));
        const auto& want = c.expected;
        SCOPED_TRACE(c.zone);
        EXPECT_EQ(got.era, want.era);
        EXPECT_EQ(got.year, want.year);
        EXPECT_EQ(got.month, want.month);
        EXPECT_EQ(got.day, want.day);
        EXPECT_EQ(got.hour, want.hour);
        EXPECT_EQ(got.minute, want.minute);
        EXPECT_EQ(got.second, want.second);
        EXPECT_EQ(got.weekday, want.weekday);
        EXPECT_EQ(got.weekdayOrdinal, want.weekdayOrdinal);
        EXPECT_EQ(got.weekOfMonth, want.weekOfMonth);
        EXPECT_EQ(got.weekOfYear, want.weekOfYear);
        EXPECT_EQ(got.yearForWeekOfYear, want.yearForWeekOfYear);
        EXPECT_EQ(got.quarter, want.quarter);
        EXPECT_FALSE(got.isLeapMonth);
    }
}

TEST(Calendar, NanosecondsComeFromTheFractionOfTheSecond) {
    Calendar calendar("en_US_POSIX");
    calendar.setTimeZone("UTC");
    EXPECT_EQ(calendar.components(Date(kCalendarNewYearMorning + 0.5)).nanosecond, 500'000'000);
    EXPECT_EQ(calendar.components(Date(kCalendarNewYearMorning)).nanosecond, 0);
}

struct AddCase {
    double from;
    CalendarUnit unit;
    std::int64_t amount;
    const char* zone;
    double expected;
};

TEST(Calendar, AddsCalendarUnitsWithClamping) {
    const AddCase cases[] = {
        {kJanuary31, CalendarUnit::Month, 1, "UTC", kFebruary29},
        {kFebruary29, CalendarUnit::Year, 1, "UTC", kFebruary29 + 365 * 86400},
        {kFebruary29, CalendarUnit::Year, -4, "UTC", kFebruary29 - (365 * 3 + 366) * 86400},
        {kJanuary31, CalendarUnit::WeekOfYear, 2, "UTC", kJanuary31 + 14 * 86400},
        {kJanuary31, CalendarUnit::Day, -31, "UTC", kJanuary31 - 31 * 86400},
        {kJanuary31 + 0.75, CalendarUnit::Minute, 90, "UTC", kJanuary31 + 5400.75},
        // Across the spring change a calendar day is 23 hours long.
        {kBeforeSpringForward, CalendarUnit::Day, 1, "America/New_York", kBeforeSpringForward + 23 * 3600},
    };
    for (const auto& c : cases) {
        Calendar calendar("en_US_POSIX");
        calendar.setTimeZone(c.zone);
        auto got = calendar.dateByAdding(c.unit, c.amount, Date(c.from));
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->timeIntervalSince1970(), c.expected) << c.from << " + " << c.amount;
    }
    Calendar calendar;
    EXPECT_EQ(calendar.dateByAdding(CalendarUnit::Year, std::int64_t{1} << 40, Date(0)), nullptr);
}

TEST(Calendar, DatesFromComponentsAndStartOfDay) {
    Calendar calendar("en_US_POSIX");
    calendar.setTimeZone("Asia/Shanghai");
    CalendarComponents parts;
    parts.year = 2016;
    parts.month = 1;
    parts.day = 1;
    parts.hour = 19;
    parts.minute = 23;
    parts.second = 45;
    auto date = calendar.dateFromComponents(parts);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->timeIntervalSince1970(), kCalendarNewYearMorning);

    parts.year = 2015;
    parts.month = 13;  // rolls over into January 2016
    date = calendar.dateFromComponents(parts);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->timeIntervalSince1970(), kCalendarNewYearMorning);

    auto midnight = calendar.startOfDay(Date(kCalendarNewYearMorning));
    ASSERT_NE(midnight, nullptr);
    EXPECT_EQ(midnight->timeIntervalSince1970(), 1451606400 - 8 * 3600);
    EXPECT_TRUE(calendar.isDateInSameDay(Date(kCalendarNewYearMorning), *midnight));
    EXPECT_FALSE(calendar.isDateInSameDay(Date(kCalendarNewYearMorning), Date(1451606400 - 8 * 3600 - 1)));
}

TEST(Calendar, FollowsTheClockZoneUnlessSet) {
    ScopedVirtualClock clock;
    Calendar calendar;
    EXPECT_EQ(calendar.components(Date(kCalendarNewYearMorning)).hour, 11);
    clock->setTimeZone("Asia/Shanghai");
    EXPECT_EQ(calendar.timeZone(), "Asia/Shanghai");
    EXPECT_EQ(calendar.components(Date(kCalendarNewYearMorning)).hour, 19);
    calendar.setTimeZoneOffset(-3600);
    EXPECT_EQ(calendar.components(Date(kCalendarNewYearMorning)).hour, 10);
    EXPECT_FALSE(calendar.setTimeZone("Nowhere/Land"));
    EXPECT_EQ(calendar.components(Date(kCalendarNewYearMorning)).hour, 10);
}

} // namespace
} // namespace base
