#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace base {

class Date;
namespace detail {
struct IcuFormatterState;
}

// The locale's own formats of a date or a time, from the shortest to the fullest.
enum class DateFormatterStyle { None, Short, Medium, Long, Full };

// Formats and parses dates with Unicode date patterns ("yyyy-MM-dd HH:mm:ss",
// "MM月dd日", "EEE, dd MMM yyyy HH:mm:ss zzz") through ICU, in a locale and a
// time zone. Unless set, the locale is currentLocaleIdentifier() and the time
// zone follows the clock (read at each use, so a virtual clock's zone
// applies). Parsing is strict: the whole text must match the pattern, and
// fields the pattern leaves out default to 2000-01-01 00:00:00.
//
// One formatter may be shared between threads: ICU formatters are not
// thread-safe, so each use takes the formatter's lock.
class DateFormatter {
public:
    DateFormatter();
    explicit DateFormatter(std::string pattern, std::string localeIdentifier = {}, std::string timeZone = {});
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    // Setting a pattern drops the styles, and setting a style drops the pattern.
    void setDateFormat(std::string pattern);
    // The pattern in use (the one the styles give in the formatter's locale, when set).
    std::string dateFormat() const;

    // The locale's date and time formats ("16/1/1 下午7:23" in zh_CN for short
    // and short); with both None the pattern is used.
    void setDateStyle(DateFormatterStyle style);
    DateFormatterStyle dateStyle() const;
    void setTimeStyle(DateFormatterStyle style);
    DateFormatterStyle timeStyle() const;

    // "en_US_POSIX", "zh_CN", ...; empty returns to the current locale.
    void setLocale(std::string identifier);
    std::string locale() const;

    // An IANA name ("Asia/Shanghai", "UTC") or an offset ("GMT+8", "+08:00",
    // "-0530"); false (and no change) when the zone is unknown. Empty follows
    // the clock again.
    bool setTimeZone(std::string_view nameOrOffset);
    void setTimeZoneOffset(int secondsFromGMT);
    // The zone in use: the one set, or the clock's.
    std::string timeZone() const;

    // Empty when the pattern is not a valid one (a letter with no meaning).
    std::string stringFromDate(const Date& date) const;
    // Nothing when the text does not match the pattern.
    std::shared_ptr<Date> dateFromString(std::string_view text) const;

private:
    mutable std::mutex mutex_;
    std::unique_ptr<detail::IcuFormatterState> state_;
};

} // namespace base
