#pragma once

// Calendar fields, date arithmetic, and formatting and parsing with Unicode
// date patterns. Fields are read in the current calendar and the clock's time
// zone; formatting defaults to the current locale and the clock's zone.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace base {
class Date;
}

class DateQVAdd {
public:
    DateQVAdd() = delete;

    static std::int64_t year(const base::Date& date);
    static std::int64_t month(const base::Date& date);  // 1 to 12
    static std::int64_t day(const base::Date& date);
    static std::int64_t hour(const base::Date& date);  // 0 to 23
    static std::int64_t minute(const base::Date& date);
    static std::int64_t second(const base::Date& date);
    static std::int64_t nanosecond(const base::Date& date);
    static std::int64_t weekday(const base::Date& date);  // 1 is Sunday
    static std::int64_t weekdayOrdinal(const base::Date& date);
    static std::int64_t weekOfMonth(const base::Date& date);
    static std::int64_t weekOfYear(const base::Date& date);
    static std::int64_t yearForWeekOfYear(const base::Date& date);
    static std::int64_t quarter(const base::Date& date);
    static bool isLeapMonth(const base::Date& date);
    // By the Gregorian rule: divisible by 400, or by 4 and not by 100.
    static bool isLeapYear(const base::Date& date);
    static bool isLeapYear(std::int64_t year);

    // Years, months and weeks by the calendar (31 January plus a month is the
    // last day of February); days, hours, minutes and seconds as fixed
    // numbers of seconds. Negative counts go back.
    static std::shared_ptr<base::Date> dateByAddingYears(const base::Date& date, std::int64_t years);
    static std::shared_ptr<base::Date> dateByAddingMonths(const base::Date& date, std::int64_t months);
    static std::shared_ptr<base::Date> dateByAddingWeeks(const base::Date& date, std::int64_t weeks);
    static std::shared_ptr<base::Date> dateByAddingDays(const base::Date& date, std::int64_t days);
    static std::shared_ptr<base::Date> dateByAddingHours(const base::Date& date, std::int64_t hours);
    static std::shared_ptr<base::Date> dateByAddingMinutes(const base::Date& date, std::int64_t minutes);
    static std::shared_ptr<base::Date> dateByAddingSeconds(const base::Date& date, std::int64_t seconds);

    static std::string stringWithFormat(const base::Date& date, std::string_view format);
    // A missing zone or locale keeps the default.
    static std::string stringWithFormatTimeZoneLocale(const base::Date& date, std::string_view format,
                                                      std::optional<std::string_view> timeZone,
                                                      std::optional<std::string_view> locale);
    // "yyyy-MM-dd'T'HH:mm:ssZ" in en_US_POSIX and the clock's zone.
    static std::string stringWithISOFormat(const base::Date& date);

    // Null when the text does not match the format.
    static std::shared_ptr<base::Date> dateWithString(std::string_view text, std::string_view format);
    static std::shared_ptr<base::Date> dateWithStringFormatTimeZoneLocale(std::string_view text,
                                                                          std::string_view format,
                                                                          std::optional<std::string_view> timeZone,
                                                                          std::optional<std::string_view> locale);
    static std::shared_ptr<base::Date> dateWithISOFormatString(std::string_view text);
};
