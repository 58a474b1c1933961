#include "platform/base/Calendar.h"

#include <cmath>
#include <limits>
#include <utility>

#include <unicode/gregocal.h>

#include "platform/base/Date.h"
#include "platform/base/IcuSupport.h"
#include "platform/base/Locale.h"

namespace base {
namespace detail {

struct IcuCalendarState {
    std::string localeIdentifier; // empty: the current locale
    ZoneChoice zone;
    std::optional<int> firstWeekday;
    std::optional<int> minimumDaysInFirstWeek;

    std::unique_ptr<icu::GregorianCalendar> calendar;
    bool stale = true;
    std::string builtLocale;
    std::string builtZone;
};

} // namespace detail

namespace {

// Makes the state's calendar match its settings; null when ICU cannot build one.
icu::GregorianCalendar* prepare(detail::IcuCalendarState& state) {
    const std::string locale = state.localeIdentifier.empty() ? currentLocaleIdentifier() : state.localeIdentifier;
    auto zone = detail::effectiveZone(state.zone);
    if (!state.stale && state.calendar && locale == state.builtLocale && zone.name == state.builtZone)
        return state.calendar.get();

    state.stale = false;
    state.builtLocale = locale;
    state.builtZone = zone.name;
    UErrorCode status = U_ZERO_ERROR;
    auto calendar =
        std::make_unique<icu::GregorianCalendar>(zone.zone.release(), detail::icuLocale(locale), status);
    if (U_FAILURE(status)) {
        state.calendar.reset();
        return nullptr;
    }
    if (state.firstWeekday) calendar->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(*state.firstWeekday));
    if (state.minimumDaysInFirstWeek)
        calendar->setMinimalDaysInFirstWeek(static_cast<uint8_t>(*state.minimumDaysInFirstWeek));
    state.calendar = std::move(calendar);
    return state.calendar.get();
}

bool setMoment(icu::Calendar& calendar, const Date& date) {
    const double seconds = date.timeIntervalSince1970();
    if (!std::isfinite(seconds)) return false;
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(detail::toUDate(seconds), status);
    return U_SUCCESS(status);
}

std::shared_ptr<Date> moment(const icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate milliseconds = calendar.getTime(status);
    if (U_FAILURE(status)) return nullptr;
    return Date::make(detail::fromUDate(milliseconds));
}

std::int64_t field(const icu::Calendar& calendar, UCalendarDateFields which) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t value = calendar.get(which, status);
    return U_SUCCESS(status) ? value : 0;
}

UCalendarDateFields icuField(CalendarUnit unit) {
    switch (unit) {
    case CalendarUnit::Year: return UCAL_YEAR;
    case CalendarUnit::Month: return UCAL_MONTH;
    case CalendarUnit::WeekOfYear: return UCAL_WEEK_OF_YEAR;
    case CalendarUnit::Day: return UCAL_DATE;
    case CalendarUnit::Hour: return UCAL_HOUR_OF_DAY;
    case CalendarUnit::Minute: return UCAL_MINUTE;
    case CalendarUnit::Second: return UCAL_SECOND;
    }
    return UCAL_DATE;
}

bool fitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

} // namespace

Calendar::Calendar(std::string localeIdentifier) : state_(std::make_unique<detail::IcuCalendarState>()) {
    state_->localeIdentifier = std::move(localeIdentifier);
}

Calendar::~Calendar() = default;

std::shared_ptr<Calendar> Calendar::current() { return std::make_shared<Calendar>(); }

bool Calendar::setTimeZone(std::string_view nameOrOffset) {
    detail::ZoneChoice choice;
    if (!nameOrOffset.empty()) {
        auto parsed = detail::parseZone(nameOrOffset);
        if (!parsed) return false;
        choice = std::move(*parsed);
    }
    std::lock_guard lock(mutex_);
    state_->zone = std::move(choice);
    state_->stale = true;
    return true;
}

void Calendar::setTimeZoneOffset(int secondsFromGMT) {
    auto choice = detail::zoneForOffset(secondsFromGMT);
    std::lock_guard lock(mutex_);
    state_->zone = std::move(choice);
    state_->stale = true;
}

std::string Calendar::timeZone() const {
    std::lock_guard lock(mutex_);
    return detail::effectiveZone(state_->zone).name;
}

int Calendar::firstWeekday() const {
    std::lock_guard lock(mutex_);
    auto* calendar = prepare(*state_);
    return calendar ? static_cast<int>(calendar->getFirstDayOfWeek()) : 1;
}

void Calendar::setFirstWeekday(int weekday) {
    if (weekday < 1 || weekday > 7) return;
    std::lock_guard lock(mutex_);
    state_->firstWeekday = weekday;
    state_->stale = true;
}

int Calendar::minimumDaysInFirstWeek() const {
    std::lock_guard lock(mutex_);
    auto* calendar = prepare(*state_);
    return calendar ? calendar->getMinimalDaysInFirstWeek() : 1;
}

void Calendar::setMinimumDaysInFirstWeek(int days) {
    if (days < 1 || days > 7) return;
    std::lock_guard lock(mutex_);
    state_->minimumDaysInFirstWeek = days;
    state_->stale = true;
}

CalendarComponents Calendar::components(const Date& date) const {
    std::lock_guard lock(mutex_);
    auto* calendar = prepare(*state_);
    CalendarComponents out;
    if (!calendar || !setMoment(*calendar, date)) return out;
    out.era = field(*calendar, UCAL_ERA);
    out.year = field(*calendar, UCAL_YEAR);
    out.month = field(*calendar, UCAL_MONTH) + 1;
    out.day = field(*calendar, UCAL_DATE);
    out.hour = field(*calendar, UCAL_HOUR_OF_DAY);
    out.minute = field(*calendar, UCAL_MINUTE);
    out.second = field(*calendar, UCAL_SECOND);
    const double seconds = date.timeIntervalSince1970();
    const double fraction = seconds - std::floor(seconds);
    out.nanosecond = std::min<std::int64_t>(std::llround(fraction * 1e9), 999'999'999);
    out.weekday = field(*calendar, UCAL_DAY_OF_WEEK);
    out.weekdayOrdinal = field(*calendar, UCAL_DAY_OF_WEEK_IN_MONTH);
    out.weekOfMonth = field(*calendar, UCAL_WEEK_OF_MONTH);
    out.weekOfYear = field(*calendar, UCAL_WEEK_OF_YEAR);
    out.yearForWeekOfYear = field(*calendar, UCAL_YEAR_WOY);
    out.quarter = (out.month - 1) / 3 + 1;
    out.isLeapMonth = field(*calendar, UCAL_IS_LEAP_MONTH) != 0;
    return out;
}

std::shared_ptr<Date> Calendar::dateByAdding(CalendarUnit unit, std::int64_t amount, const Date& date) const {
    if (!fitsInt32(amount)) return nullptr;
    std::lock_guard lock(mutex_);
    auto* calendar = prepare(*state_);
    if (!calendar || !setMoment(*calendar, date)) return nullptr;
    const double fraction = date.timeIntervalSince1970() - std::floor(date.timeIntervalSince1970());
    UErrorCode status = U_ZERO_ERROR;
    calendar->add(icuField(unit), static_cast<int32_t>(amount), status);
    if (U_FAILURE(status)) return nullptr;
    auto result = moment(*calendar);
    // ICU keeps milliseconds only; carry the finer part of the original over.
    if (!result) return nullptr;
    const double whole = std::floor(result->timeIntervalSince1970());
    return Date::make(whole + fraction);
}

std::shared_ptr<Date> Calendar::dateFromComponents(const CalendarComponents& components) const {
    for (auto value : {components.year, components.month, components.day, components.hour, components.minute,
                       components.second})
        if (!fitsInt32(value)) return nullptr;
    std::lock_guard lock(mutex_);
    auto* calendar = prepare(*state_);
    if (!calendar) return nullptr;
    calendar->clear();
    calendar->set(static_cast<int32_t>(components.year), static_cast<int32_t>(components.month - 1),
                  static_cast<int32_t>(components.day), static_cast<int32_t>(components.hour),
                  static_cast<int32_t>(components.minute), static_cast<int32_t>(components.second));
    return moment(*calendar);
}

std::shared_ptr<Date> Calendar::startOfDay(const Date& date) const {
    std::lock_guard lock(mutex_);
    auto* calendar = prepare(*state_);
    if (!calendar || !setMoment(*calendar, date)) return nullptr;
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    return moment(*calendar);
}

bool Calendar::isDateInSameDay(const Date& a, const Date& b) const {
    const auto first = components(a);
    const auto second = components(b);
    return first.era == second.era && first.year == second.year && first.month == second.month &&
           first.day == second.day;
}

} // namespace base
