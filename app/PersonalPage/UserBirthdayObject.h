#pragma once

// The date and time behind the profile editor's pickers: the birthday picker
// writes year, month and day, the next-show picker also hour and minute. A
// missing field counts as 0. Day and month are never below 1 once read from a
// dictionary, so the texts the server gets are always real dates.
// A plain value; any thread.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Object.h"

class UserBirthdayObject {
public:
    UserBirthdayObject() = default;
    // `setValueFromDictionary` with the dictionary.
    explicit UserBirthdayObject(const base::ObjectPtr& dictionary);

    // Reads "minute", "hour", "day", "month" and "year" (numbers or numeric
    // texts); a missing, 0 or negative day or month becomes 1. Anything but
    // a dictionary changes nothing.
    void setValueFromDictionary(const base::ObjectPtr& dictionary);

    // "yyyy-MM-dd".
    std::string transBirthDayToString() const;
    // "yyyy-MM-dd HH:mm:00".
    std::string transBirthDayLongToString() const;

    std::optional<std::int64_t> year;
    std::optional<std::int64_t> month;
    std::optional<std::int64_t> day;
    std::optional<std::int64_t> hour;
    std::optional<std::int64_t> minute;
};
