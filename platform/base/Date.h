#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Object.h"

namespace base {

// A moment in time, stored as seconds since 1970-01-01 00:00:00 UTC.
class Date : public Object {
    QV_CLASS_NAMED(Date, "NSDate", Object)

    static std::shared_ptr<Date> make(double secondsSince1970);
    static std::shared_ptr<Date> fromTimePoint(std::chrono::system_clock::time_point time);
    // Now, by the process clock (virtual in tests).
    static std::shared_ptr<Date> now();
    static std::shared_ptr<Date> distantPast();
    static std::shared_ptr<Date> distantFuture();
    // Reads "yyyy-MM-ddTHH:mm:ssZ", optionally with fractional seconds and a
    // "+hh:mm"/"+hhmm" offset instead of "Z"; nothing when the text does not fit.
    static std::shared_ptr<Date> fromIso8601(std::string_view text);

    explicit Date(double secondsSince1970) : seconds_(secondsSince1970) {}

    double timeIntervalSince1970() const { return seconds_; }
    double timeIntervalSinceDate(const Date& other) const { return seconds_ - other.seconds_; }
    // Seconds from now (negative for the past).
    double timeIntervalSinceNow() const;
    std::shared_ptr<Date> dateByAddingTimeInterval(double seconds) const;
    std::chrono::system_clock::time_point timePoint() const;

    int compare(const Date& other) const;
    bool isEqualToDate(const Date& other) const { return seconds_ == other.seconds_; }

    // "yyyy-MM-ddTHH:mm:ssZ" in UTC, whole seconds (fractions are dropped).
    std::string iso8601String() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // "yyyy-MM-dd HH:mm:ss +0000".
    std::string description() const override;
    ValueKind valueKind() const override { return ValueKind::Date; }

private:
    double seconds_ = 0;
};

using DatePtr = std::shared_ptr<Date>;

} // namespace base
