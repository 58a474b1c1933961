#include "platform/base/DateFormatter.h"

#include <cmath>
#include <utility>

#include <spdlog/spdlog.h>
#include <unicode/calendar.h>
#include <unicode/fpositer.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>

#include "platform/base/Date.h"
#include "platform/base/IcuSupport.h"
#include "platform/base/Locale.h"

namespace base {
namespace detail {

struct IcuFormatterState {
    std::string pattern;
    DateFormatterStyle dateStyle = DateFormatterStyle::None;
    DateFormatterStyle timeStyle = DateFormatterStyle::None;
    std::string localeIdentifier; // empty: the current locale
    ZoneChoice zone;

    // Built on first use and again whenever a setting, the current locale or
    // the clock's zone changed.
    std::unique_ptr<icu::SimpleDateFormat> format;
    bool formatIsValid = false;
    bool stale = true;
    std::string builtLocale;
    std::string builtZone;
};

} // namespace detail

namespace {

// Two-digit years read as 1950 to 2049, whatever the real date is.
constexpr double kTwoDigitYearStart = -631152000.0; // 1950-01-01T00:00:00Z
// Fields a pattern leaves out when parsing.
constexpr int kDefaultYear = 2000;

icu::DateFormat::EStyle icuStyle(DateFormatterStyle style) {
    switch (style) {
    case DateFormatterStyle::None: return icu::DateFormat::kNone;
    case DateFormatterStyle::Short: return icu::DateFormat::kShort;
    case DateFormatterStyle::Medium: return icu::DateFormat::kMedium;
    case DateFormatterStyle::Long: return icu::DateFormat::kLong;
    case DateFormatterStyle::Full: return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

bool usesStyles(const detail::IcuFormatterState& state) {
    return state.dateStyle != DateFormatterStyle::None || state.timeStyle != DateFormatterStyle::None;
}

// Makes the state's format match its settings; false when the pattern is not
// one ICU accepts.
bool prepareFormatter(detail::IcuFormatterState& state) {
    const std::string locale = state.localeIdentifier.empty() ? currentLocaleIdentifier() : state.localeIdentifier;
    auto zone = detail::effectiveZone(state.zone);
    if (!state.stale && locale == state.builtLocale && zone.name == state.builtZone) return state.formatIsValid;

    state.stale = false;
    state.builtLocale = locale;
    state.builtZone = zone.name;
    state.formatIsValid = false;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::SimpleDateFormat> format;
    if (usesStyles(state)) {
        std::unique_ptr<icu::DateFormat> styled(icu::DateFormat::createDateTimeInstance(
            icuStyle(state.dateStyle), icuStyle(state.timeStyle), detail::icuLocale(locale)));
        if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(styled.get())) {
            styled.release();
            format.reset(simple);
        } else {
            status = U_UNSUPPORTED_ERROR;
        }
    } else {
        format = std::make_unique<icu::SimpleDateFormat>(detail::toIcu(state.pattern), detail::icuLocale(locale), status);
    }
    if (U_FAILURE(status)) {
        spdlog::warn("date pattern \"{}\" is not valid: {}", state.pattern, u_errorName(status));
        state.format.reset();
        return false;
    }
    format->adoptTimeZone(zone.zone.release());
    format->setLenient(false);
    format->set2DigitYearStart(detail::toUDate(kTwoDigitYearStart), status);
    state.format = std::move(format);
    state.formatIsValid = U_SUCCESS(status);
    return state.formatIsValid;
}

} // namespace

DateFormatter::DateFormatter() : state_(std::make_unique<detail::IcuFormatterState>()) {}

DateFormatter::DateFormatter(std::string pattern, std::string localeIdentifier, std::string timeZone)
    : DateFormatter() {
    state_->pattern = std::move(pattern);
    state_->localeIdentifier = std::move(localeIdentifier);
    if (!timeZone.empty() && !setTimeZone(timeZone)) spdlog::warn("time zone \"{}\" is unknown", timeZone);
}

DateFormatter::~DateFormatter() = default;

void DateFormatter::setDateFormat(std::string pattern) {
    std::lock_guard lock(mutex_);
    state_->pattern = std::move(pattern);
    state_->dateStyle = DateFormatterStyle::None;
    state_->timeStyle = DateFormatterStyle::None;
    state_->stale = true;
}

std::string DateFormatter::dateFormat() const {
    std::lock_guard lock(mutex_);
    if (!usesStyles(*state_)) return state_->pattern;
    if (!prepareFormatter(*state_)) return {};
    icu::UnicodeString pattern;
    state_->format->toPattern(pattern);
    return detail::fromIcu(pattern);
}

void DateFormatter::setDateStyle(DateFormatterStyle style) {
    std::lock_guard lock(mutex_);
    state_->dateStyle = style;
    state_->stale = true;
}

DateFormatterStyle DateFormatter::dateStyle() const {
    std::lock_guard lock(mutex_);
    return state_->dateStyle;
}

void DateFormatter::setTimeStyle(DateFormatterStyle style) {
    std::lock_guard lock(mutex_);
    state_->timeStyle = style;
    state_->stale = true;
}

DateFormatterStyle DateFormatter::timeStyle() const {
    std::lock_guard lock(mutex_);
    return state_->timeStyle;
}

void DateFormatter::setLocale(std::string identifier) {
    std::lock_guard lock(mutex_);
    state_->localeIdentifier = std::move(identifier);
    state_->stale = true;
}

std::string DateFormatter::locale() const {
    std::lock_guard lock(mutex_);
    return state_->localeIdentifier.empty() ? currentLocaleIdentifier() : state_->localeIdentifier;
}

bool DateFormatter::setTimeZone(std::string_view nameOrOffset) {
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

void DateFormatter::setTimeZoneOffset(int secondsFromGMT) {
    auto choice = detail::zoneForOffset(secondsFromGMT);
    std::lock_guard lock(mutex_);
    state_->zone = std::move(choice);
    state_->stale = true;
}

std::string DateFormatter::timeZone() const {
    std::lock_guard lock(mutex_);
    return detail::effectiveZone(state_->zone).name;
}

std::string DateFormatter::stringFromDate(const Date& date) const {
    const double seconds = date.timeIntervalSince1970();
    if (!std::isfinite(seconds)) return {};
    std::lock_guard lock(mutex_);
    if (!prepareFormatter(*state_)) return {};
    icu::UnicodeString out;
    UErrorCode status = U_ZERO_ERROR;
    state_->format->format(detail::toUDate(seconds), out, nullptr, status);
    return U_SUCCESS(status) ? detail::fromIcu(out) : std::string();
}

std::shared_ptr<Date> DateFormatter::dateFromString(std::string_view text) const {
    const icu::UnicodeString input = detail::toIcu(text);
    std::lock_guard lock(mutex_);
    if (!prepareFormatter(*state_)) return nullptr;

    std::unique_ptr<icu::Calendar> calendar(state_->format->getCalendar()->clone());
    calendar->clear();
    calendar->set(kDefaultYear, UCAL_JANUARY, 1, 0, 0, 0);
    icu::ParsePosition position(0);
    state_->format->parse(input, *calendar, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return nullptr;

    UErrorCode status = U_ZERO_ERROR;
    const UDate moment = calendar->getTime(status);
    if (U_FAILURE(status)) return nullptr;
    return Date::make(detail::fromUDate(moment));
}

} // namespace base
