#include "app/LiveHouse/Views/QVTimeHandle.h"

#include <cctype>
#include <cmath>

#include "app/Tools/QVConstellation.h"
#include "platform/base/Calendar.h"
#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"

std::shared_ptr<base::Date> QVTimeHandle::dateForYears(std::string_view text, std::string_view format) {
    if (text.empty() || format.empty()) return nullptr;
    // The clock's zone, the same one getConstellation reads in.
    base::DateFormatter formatter{std::string(format), "en_US_POSIX"};
    return formatter.dateFromString(text);
}

std::uint64_t QVTimeHandle::ageForDate(const std::shared_ptr<base::Date>& date) {
    if (!date) return 0;
    double seconds = base::Date::now()->timeIntervalSince1970() - date->timeIntervalSince1970();
    if (!(seconds > 0) || !std::isfinite(seconds)) return 0;
    auto days = static_cast<std::uint64_t>(std::floor(seconds / 86400.0));
    return days / 365;
}

std::string QVTimeHandle::getConstellation(const std::shared_ptr<base::Date>& date) {
    if (!date) return {};
    auto components = base::Calendar::current()->components(*date);
    const int month = static_cast<int>(components.month);
    int day = static_cast<int>(components.day);
    // The anchor header's table starts Sagittarius on 22 November and
    // Capricorn on 21 December, a day before the shared table's cusps.
    if ((month == 11 && day == 22) || (month == 12 && day == 21)) ++day;
    return QVConstellation::signForMonthDay(month, day);
}

std::optional<QVTimeHandle::MonthDay> QVTimeHandle::birthdayMonthDay(std::string_view birthday) {
    if (birthday.size() != 10 || birthday[4] != '-' || birthday[7] != '-') return std::nullopt;
    for (std::size_t i = 0; i < birthday.size(); ++i) {
        if (i == 4 || i == 7) continue;
        if (!std::isdigit(static_cast<unsigned char>(birthday[i]))) return std::nullopt;
    }
    int month = (birthday[5] - '0') * 10 + (birthday[6] - '0');
    int day = (birthday[8] - '0') * 10 + (birthday[9] - '0');
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    return MonthDay{std::string(birthday.substr(5, 2)), std::string(birthday.substr(8, 2))};
}
