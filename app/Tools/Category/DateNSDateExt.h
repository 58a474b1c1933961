#pragma once

// The app's own Chinese date texts: the relative time of feed entries, the
// texts of live schedules (with attributed forms whose day word is red), and
// a few tests against today. Clock times and days are those of the clock's
// time zone.

#include <memory>
#include <string>

namespace base {
class Date;
}
namespace typeset {
class AttributedString;
}

class DateNSDateExt {
public:
    DateNSDateExt() = delete;

    static std::string stringForTimeQuenvar(const base::Date& date);  // "MM月dd日 HH:mm"
    static std::string stringForHourQuenvar(const base::Date& date);  // "HH:mm"
    static std::string stringForDayQuenvar(const base::Date& date);   // "MM-dd"
    static std::string stringForTimeToday(const base::Date& date);    // "今天 HH:mm"
    static std::string stringForTimeTomorrow(const base::Date& date); // "明天 HH:mm"
    static std::string stringForTimeCommon(const base::Date& date);   // "MM月dd日 HH:mm"
    static std::string stringForDateline(const base::Date& date);     // "yyyy-MM-dd"

    // "今天 HH:mm" and "明天 HH:mm" with the day word in red; the common form plain.
    static std::shared_ptr<typeset::AttributedString> attributedStringForTimeToday(const base::Date& date);
    static std::shared_ptr<typeset::AttributedString> attributedStringForTimeTomorrow(const base::Date& date);
    static std::shared_ptr<typeset::AttributedString> attributedStringForCommon(const base::Date& date);

    // How long ago a feed entry was written: "刚刚", "5分钟前", "10分钟前",
    // "20分钟前", "半小时前", "1小时前", then "今天 HH:mm", "昨天 HH:mm",
    // "MM-dd HH:mm" this year and "yyyy-MM-dd HH:mm" before.
    static std::string stringForFeed(const base::Date& date);

    static bool isToday(const base::Date& date);
    // The date a fixed 86400 seconds later is today.
    static bool isYesterday(const base::Date& date);
    // Same month and day as today, any year.
    static bool isTodayBirthday(const base::Date& date);
    // The clock time is 23:30 or later.
    static bool isLast30Mins(const base::Date& date);
};
