#include "app/Tools/Category/DateQVAdd.h"

#include "platform/base/Calendar.h"
#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"

namespace {

constexpr std::string_view kIsoFormat = "yyyy-MM-dd'T'HH:mm:ssZ";
constexpr std::string_view kPosixLocale = "en_US_POSIX";

base::CalendarComponents componentsOf(const base::Date& date) { return base::Calendar::current()->components(date); }

std::shared_ptr<base::Date> addedByCalendar(const base::Date& date, base::CalendarUnit unit, std::int64_t amount) {
    return base::Calendar::current()->dateByAdding(unit, amount, date);
}

std::shared_ptr<base::Date> addedSeconds(const base::Date& date, std::int64_t count, double secondsEach) {
    return date.dateByAddingTimeInterval(static_cast<double>(count) * secondsEach);
}

void configure(base::DateFormatter& formatter, std::optional<std::string_view> timeZone,
               std::optional<std::string_view> locale) {
    if (timeZone) formatter.setTimeZone(*timeZone);  // an unknown zone keeps the default
    if (locale) formatter.setLocale(std::string(*locale));
}

} // namespace

std::int64_t DateQVAdd::year(const base::Date& date) { return componentsOf(date).year; }
std::int64_t DateQVAdd::month(const base::Date& date) { return componentsOf(date).month; }
std::int64_t DateQVAdd::day(const base::Date& date) { return componentsOf(date).day; }
std::int64_t DateQVAdd::hour(const base::Date& date) { return componentsOf(date).hour; }
std::int64_t DateQVAdd::minute(const base::Date& date) { return componentsOf(date).minute; }
std::int64_t DateQVAdd::second(const base::Date& date) { return componentsOf(date).second; }
std::int64_t DateQVAdd::nanosecond(const base::Date& date) { return componentsOf(date).nanosecond; }
std::int64_t DateQVAdd::weekday(const base::Date& date) { return componentsOf(date).weekday; }
std::int64_t DateQVAdd::weekdayOrdinal(const base::Date& date) { return componentsOf(date).weekdayOrdinal; }
std::int64_t DateQVAdd::weekOfMonth(const base::Date& date) { return componentsOf(date).weekOfMonth; }
std::int64_t DateQVAdd::weekOfYear(const base::Date& date) { return componentsOf(date).weekOfYear; }
std::int64_t DateQVAdd::yearForWeekOfYear(const base::Date& date) { return componentsOf(date).yearForWeekOfYear; }
std::int64_t DateQVAdd::quarter(const base::Date& date) { return componentsOf(date).quarter; }
bool DateQVAdd::isLeapMonth(const base::Date& date) { return componentsOf(date).isLeapMonth; }

bool DateQVAdd::isLeapYear(const base::Date& date) { return isLeapYear(year(date)); }

bool DateQVAdd::isLeapYear(std::int64_t year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

std::shared_ptr<base::Date> DateQVAdd::dateByAddingYears(const base::Date& date, std::int64_t years) {
    return addedByCalendar(date, base::CalendarUnit::Year, years);
}

std::shared_ptr<base::Date> DateQVAdd::dateByAddingMonths(const base::Date& date, std::int64_t months) {
    return addedByCalendar(date, base::CalendarUnit::Month, months);
}

std::shared_ptr<base::Date> DateQVAdd::dateByAddingWeeks(const base::Date& date, std::int64_t weeks) {
    return addedByCalendar(date, base::CalendarUnit::WeekOfYear, weeks);
}

std::shared_ptr<base::Date> DateQVAdd::dateByAddingDays(const base::Date& date, std::int64_t days) {
    return addedSeconds(date, days, 86400);
}

std::shared_ptr<base::Date> DateQVAdd::dateByAddingHours(const base::Date& date, std::int64_t hours) {
    return addedSeconds(date, hours, 3600);
}

std::shared_ptr<base::Date> DateQVAdd::dateByAddingMinutes(const base::Date& date, std::int64_t minutes) {
    return addedSeconds(date, minutes, 60);
}

std::shared_ptr<base::Date> DateQVAdd::dateByAddingSeconds(const base::Date& date, std::int64_t seconds) {
    return addedSeconds(date, seconds, 1);
}

std::string DateQVAdd::stringWithFormat(const base::Date& date, std::string_view format) {
    return base::DateFormatter(std::string(format)).stringFromDate(date);
}

std::string DateQVAdd::stringWithFormatTimeZoneLocale(const base::Date& date, std::string_view format,
                                                      std::optional<std::string_view> timeZone,
                                                      std::optional<std::string_view> locale) {
    base::DateFormatter formatter{std::string(format)};
    configure(formatter, timeZone, locale);
    return formatter.stringFromDate(date);
}

std::string DateQVAdd::stringWithISOFormat(const base::Date& date) {
    return base::DateFormatter(std::string(kIsoFormat), std::string(kPosixLocale)).stringFromDate(date);
}

std::shared_ptr<base::Date> DateQVAdd::dateWithString(std::string_view text, std::string_view format) {
    return base::DateFormatter(std::string(format)).dateFromString(text);
}

std::shared_ptr<base::Date> DateQVAdd::dateWithStringFormatTimeZoneLocale(std::string_view text,
                                                                          std::string_view format,
                                                                          std::optional<std::string_view> timeZone,
                                                                          std::optional<std::string_view> locale) {
    base::DateFormatter formatter{std::string(format)};
    configure(formatter, timeZone, locale);
    return formatter.dateFromString(text);
}

std::shared_ptr<base::Date> DateQVAdd::dateWithISOFormatString(std::string_view text) {
    return base::DateFormatter(std::string(kIsoFormat), std::string(kPosixLocale)).dateFromString(text);
}
