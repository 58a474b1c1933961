#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace base {

class Date;
namespace detail {
struct IcuCalendarState;
}

// The fields of a moment in one calendar and time zone. Months run 1 to 12,
// weekday 1 (Sunday) to 7 (Saturday); week fields follow the calendar's
// first weekday and minimum days in the first week.
struct CalendarComponents {
    std::int64_t era = 0;
    std::int64_t year = 0;
    std::int64_t month = 0;
    std::int64_t day = 0;
    std::int64_t hour = 0;
    std::int64_t minute = 0;
    std::int64_t second = 0;
    std::int64_t nanosecond = 0;
    std::int64_t weekday = 0;
    std::int64_t weekdayOrdinal = 0;
    std::int64_t weekOfMonth = 0;
    std::int64_t weekOfYear = 0;
    std::int64_t yearForWeekOfYear = 0;
    std::int64_t quarter = 0;
    bool isLeapMonth = false;
};

enum class CalendarUnit { Year, Month, WeekOfYear, Day, Hour, Minute, Second };

// The Gregorian calendar in a time zone (by default the clock's, read at each
// use so a virtual clock's zone applies) with a locale's week rules. Safe to
// share between threads: every use takes the calendar's lock.
class Calendar {
public:
    // Locale empty: currentLocaleIdentifier().
    explicit Calendar(std::string localeIdentifier = {});
    ~Calendar();
    Calendar(const Calendar&) = delete;
    Calendar& operator=(const Calendar&) = delete;

    // A calendar of the current locale in the clock's time zone.
    static std::shared_ptr<Calendar> current();

    // An IANA name ("Asia/Shanghai", "UTC") or an offset ("GMT+8", "+08:00",
    // "-0530"); false (and no change) when the zone is unknown. Empty follows
    // the clock again.
    bool setTimeZone(std::string_view nameOrOffset);
    void setTimeZoneOffset(int secondsFromGMT);
    // The zone in use: the one set, or the clock's.
    std::string timeZone() const;

    // 1 is Sunday. Defaults come from the locale.
    int firstWeekday() const;
    void setFirstWeekday(int weekday);
    int minimumDaysInFirstWeek() const;
    void setMinimumDaysInFirstWeek(int days);

    CalendarComponents components(const Date& date) const;
    // Years, months and weeks move by the calendar (a day past the end of the
    // shorter month is clamped to its last day); days and smaller units by
    // the calendar too, which across a daylight-saving change keeps the clock
    // time. Nothing when the result is out of the calendar's range.
    std::shared_ptr<Date> dateByAdding(CalendarUnit unit, std::int64_t amount, const Date& date) const;
    // The moment of a year, month, day, hour, minute and second in this
    // calendar (other fields ignored; out-of-range fields roll over as on the
    // phone); nothing when the values are out of range.
    std::shared_ptr<Date> dateFromComponents(const CalendarComponents& components) const;
    // Midnight at the start of the date's day.
    std::shared_ptr<Date> startOfDay(const Date& date) const;
    bool isDateInSameDay(const Date& a, const Date& b) const;

private:
    mutable std::mutex mutex_;
    std::unique_ptr<detail::IcuCalendarState> state_;
};

} // namespace base
