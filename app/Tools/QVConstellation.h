#pragma once

// The Chinese name of the western zodiac sign of a date.

#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace base {
class Date;
}

class QVConstellation : public base::Object {
    QV_CLASS(QVConstellation, base::Object)
public:
    QVConstellation() = default;
    explicit QVConstellation(const std::shared_ptr<base::Date>& date);
    static std::shared_ptr<QVConstellation> constellationWithDate(const std::shared_ptr<base::Date>& date);

    // By the month and day in the Gregorian calendar of the device's time
    // zone; "太阳系" without a date.
    std::string toString() const;
    // The sign of a month (1...12) and day; "太阳系" for a month outside.
    static std::string signForMonthDay(int month, int day);

    // Copied when set through the runtime or the constructor.
    std::shared_ptr<base::Date> date;
};
