#pragma once

// Birthday texts turned into dates, ages, zodiac signs and the shown
// "(MM月dd日)". Stateless; every call makes its own formatter, so any thread
// may call. Parsing and reading a date use the same zone (the clock's), so a
// parsed month and day always come back unchanged.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace base {
class Date;
}

class QVTimeHandle {
public:
    QVTimeHandle() = delete;

    // The text parsed with exactly this pattern; null when it does not match.
    static std::shared_ptr<base::Date> dateForYears(std::string_view text, std::string_view format);
    // Whole years since the date (365-day years of whole days); 0 for a date
    // in the future or none.
    static std::uint64_t ageForDate(const std::shared_ptr<base::Date>& date);
    // The sign of the date's month and day; "" without a date.
    static std::string getConstellation(const std::shared_ptr<base::Date>& date);

    // The month and day ("03", "07") of a birthday written "yyyy-MM-dd", read
    // from its digits; nothing for any other text or a month or day out of range.
    struct MonthDay {
        std::string month;
        std::string day;
    };
    static std::optional<MonthDay> birthdayMonthDay(std::string_view birthday);
};
