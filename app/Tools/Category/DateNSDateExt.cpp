#include "app/Tools/Category/DateNSDateExt.h"

#include <algorithm>

#include "app/Tools/Category/DateQVAdd.h"
#include "platform/base/Calendar.h"
#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/AttributedString.h"

namespace {

// Every feed cell asks for its time text, so these four are made once and
// shared (each use takes the formatter's own lock).
struct FeedFormatters {
    base::DateFormatter today{"今天 HH:mm"};
    base::DateFormatter yesterday{"昨天 HH:mm"};
    base::DateFormatter thisYear{"MM-dd HH:mm"};
    base::DateFormatter otherYears{"yyyy-MM-dd HH:mm"};
};

FeedFormatters& feedFormatters() {
    static base::NoDestructor<FeedFormatters> formatters;
    return *formatters;
}

std::string formatted(const base::Date& date, const char* pattern) {
    return base::DateFormatter(pattern).stringFromDate(date);
}

// The text with its first two characters (the day word) in red.
std::shared_ptr<typeset::AttributedString> withRedDayWord(std::string text) {
    auto attributed = typeset::AttributedString::make(text);
    attributed->setForegroundColor({0, std::min<std::size_t>(2, attributed->length())}, gfx::Color::redColor());
    return attributed;
}

struct FeedStep {
    double below;  // seconds ago
    const char* text;
};

constexpr FeedStep kFeedSteps[] = {
    {300, "刚刚"}, {600, "5分钟前"}, {1200, "10分钟前"}, {1800, "20分钟前"}, {2700, "半小时前"}, {3600, "1小时前"},
};

} // namespace

std::string DateNSDateExt::stringForTimeQuenvar(const base::Date& date) { return formatted(date, "MM月dd日 HH:mm"); }
std::string DateNSDateExt::stringForHourQuenvar(const base::Date& date) { return formatted(date, "HH:mm"); }
std::string DateNSDateExt::stringForDayQuenvar(const base::Date& date) { return formatted(date, "MM-dd"); }
std::string DateNSDateExt::stringForTimeToday(const base::Date& date) { return formatted(date, "今天 HH:mm"); }
std::string DateNSDateExt::stringForTimeTomorrow(const base::Date& date) { return formatted(date, "明天 HH:mm"); }
std::string DateNSDateExt::stringForTimeCommon(const base::Date& date) { return formatted(date, "MM月dd日 HH:mm"); }
std::string DateNSDateExt::stringForDateline(const base::Date& date) { return formatted(date, "yyyy-MM-dd"); }

std::shared_ptr<typeset::AttributedString> DateNSDateExt::attributedStringForTimeToday(const base::Date& date) {
    return withRedDayWord(stringForTimeToday(date));
}

std::shared_ptr<typeset::AttributedString> DateNSDateExt::attributedStringForTimeTomorrow(const base::Date& date) {
    return withRedDayWord(stringForTimeTomorrow(date));
}

std::shared_ptr<typeset::AttributedString> DateNSDateExt::attributedStringForCommon(const base::Date& date) {
    return typeset::AttributedString::make(stringForTimeCommon(date));
}

std::string DateNSDateExt::stringForFeed(const base::Date& date) {
    auto now = base::Date::now();
    double ago = now->timeIntervalSince1970() - date.timeIntervalSince1970();
    auto& formatters = feedFormatters();
    if (isToday(date) && ago > -300) {
        for (const FeedStep& step : kFeedSteps)
            if (ago < step.below) return step.text;
        return formatters.today.stringFromDate(date);
    }
    if (isYesterday(date)) return formatters.yesterday.stringFromDate(date);
    if (DateQVAdd::year(date) == DateQVAdd::year(*now)) return formatters.thisYear.stringFromDate(date);
    return formatters.otherYears.stringFromDate(date);
}

bool DateNSDateExt::isToday(const base::Date& date) {
    auto calendar = base::Calendar::current();
    auto day = calendar->components(date);
    auto today = calendar->components(*base::Date::now());
    return day.year == today.year && day.month == today.month && day.day == today.day;
}

bool DateNSDateExt::isYesterday(const base::Date& date) { return isToday(*DateQVAdd::dateByAddingDays(date, 1)); }

bool DateNSDateExt::isTodayBirthday(const base::Date& date) {
    auto calendar = base::Calendar::current();
    auto day = calendar->components(date);
    auto today = calendar->components(*base::Date::now());
    return day.month == today.month && day.day == today.day;
}

bool DateNSDateExt::isLast30Mins(const base::Date& date) {
    auto text = base::String::make(stringForHourQuenvar(date));
    auto colon = text->rangeOfString(":");
    if (colon.location == base::kNotFound) return false;
    int hour = text->substringToIndex(colon.location)->intValue();
    int minute = text->substringFromIndex(colon.end())->intValue();
    return hour >= 23 && minute > 29;
}
