#include "platform/base/Date.h"

#include <cmath>
#include <cstdio>

#include "platform/base/Clock.h"

namespace base {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back
// (after Howard Hinnant's civil calendar algorithms).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    auto yearOfEra = static_cast<unsigned>(year - era * 400);
    unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month, day, hour, minute, second;
};

Civil civilFromSeconds(double seconds) {
    if (!std::isfinite(seconds)) seconds = 0;
    // Keep within years 0..9999 so the text stays in its fixed width.
    seconds = std::fmax(-62167219200.0, std::fmin(seconds, 253402300799.0));
    auto whole = static_cast<std::int64_t>(std::floor(seconds));
    std::int64_t days = whole >= 0 ? whole / 86400 : (whole - 86399) / 86400;
    auto secondOfDay = static_cast<unsigned>(whole - days * 86400);
    days += 719468;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    unsigned mp = (5 * dayOfYear + 2) / 153;
    unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    unsigned month = mp < 10 ? mp + 3 : mp - 9;
    std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);
    return {year, month, day, secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60};
}

bool isLeap(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned daysInMonth(std::int64_t year, unsigned month) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// Reads exactly `width` digits at `at`.
bool readDigits(std::string_view text, std::size_t& at, std::size_t width, unsigned& value) {
    if (at + width > text.size()) return false;
    value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        char c = text[at + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    at += width;
    return true;
}

bool expect(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

} // namespace

std::shared_ptr<Date> Date::make(double secondsSince1970) { return std::make_shared<Date>(secondsSince1970); }

std::shared_ptr<Date> Date::fromTimePoint(std::chrono::system_clock::time_point time) {
    return make(std::chrono::duration<double>(time.time_since_epoch()).count());
}

std::shared_ptr<Date> Date::now() { return fromTimePoint(Clock::wallClockNow()); }

std::shared_ptr<Date> Date::distantPast() { return make(-62135769600.0); }
std::shared_ptr<Date> Date::distantFuture() { return make(64092211200.0); }

std::shared_ptr<Date> Date::fromIso8601(std::string_view text) {
    std::size_t at = 0;
    unsigned year, month, day, hour, minute, second;
    if (!readDigits(text, at, 4, year) || !expect(text, at, '-') || !readDigits(text, at, 2, month) ||
        !expect(text, at, '-') || !readDigits(text, at, 2, day) || !expect(text, at, 'T') ||
        !readDigits(text, at, 2, hour) || !expect(text, at, ':') || !readDigits(text, at, 2, minute) ||
        !expect(text, at, ':') || !readDigits(text, at, 2, second)) {
        return nullptr;
    }
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 60) {
        return nullptr;
    }
    double fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        double scale = 0.1;
        std::size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            fraction += (text[at] - '0') * scale;
            scale /= 10;
            ++at;
            ++digits;
        }
        if (digits == 0) return nullptr;
    }
    std::int64_t offset = 0;
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int sign = text[at] == '-' ? -1 : 1;
        ++at;
        unsigned offsetHours, offsetMinutes;
        if (!readDigits(text, at, 2, offsetHours)) return nullptr;
        if (at < text.size() && text[at] == ':') ++at;
        if (!readDigits(text, at, 2, offsetMinutes) || offsetHours > 23 || offsetMinutes > 59) return nullptr;
        offset = sign * static_cast<std::int64_t>(offsetHours * 3600 + offsetMinutes * 60);
    } else {
        return nullptr;
    }
    if (at != text.size()) return nullptr;
    std::int64_t seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
    return make(static_cast<double>(seconds) + fraction);
}

double Date::timeIntervalSinceNow() const { return seconds_ - now()->seconds_; }

std::shared_ptr<Date> Date::dateByAddingTimeInterval(double seconds) const { return make(seconds_ + seconds); }

std::chrono::system_clock::time_point Date::timePoint() const {
    // Keep inside what the clock's integer ticks can hold (about ±292 years).
    double limit = 9.0e9;
    double seconds = std::isnan(seconds_) ? 0 : std::fmax(-limit, std::fmin(seconds_, limit));
    auto duration = std::chrono::duration<double>(seconds);
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(duration));
}

int Date::compare(const Date& other) const {
    return seconds_ < other.seconds_ ? -1 : (seconds_ > other.seconds_ ? 1 : 0);
}

std::string Date::iso8601String() const {
    Civil c = civilFromSeconds(seconds_);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02u:%02u:%02uZ", static_cast<long long>(c.year), c.month,
                  c.day, c.hour, c.minute, c.second);
    return buffer;
}

bool Date::isEqual(const Object& other) const {
    auto date = dynamic_cast<const Date*>(&other);
    return date && date->seconds_ == seconds_;
}

std::size_t Date::hash() const { return std::hash<double>{}(seconds_); }

std::string Date::description() const {
    Civil c = civilFromSeconds(seconds_);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u %02u:%02u:%02u +0000", static_cast<long long>(c.year),
                  c.month, c.day, c.hour, c.minute, c.second);
    return buffer;
}

} // namespace base
