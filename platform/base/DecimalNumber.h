#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Number.h"

namespace base {

// A number kept as decimal digits and a power of ten, so text like "12.50"
// reads and prints without binary rounding ("12.5"). Arithmetic is not
// offered; doubleValue() and the other readings convert.
class DecimalNumber final : public Number {
    QV_CLASS_NAMED(DecimalNumber, "NSDecimalNumber", Number)

    // Reads an optional sign, digits with an optional decimal point and an
    // optional exponent ("e-3") after leading blanks; trailing text is
    // ignored. Text without digits gives notANumber().
    static std::shared_ptr<DecimalNumber> fromString(std::string_view text);
    // The decimal value of a number: integers exactly, floating values by
    // their shortest text; booleans as 0 or 1.
    static std::shared_ptr<DecimalNumber> fromNumber(const Number& number);
    // mantissa × 10^exponent.
    static std::shared_ptr<DecimalNumber> make(std::uint64_t mantissa, int exponent, bool negative = false);
    static const std::shared_ptr<DecimalNumber>& notANumber();
    static const std::shared_ptr<DecimalNumber>& zero();

    // Prefer the factories; public for std::make_shared. `digits` holds no
    // leading or trailing zeros (empty for zero).
    DecimalNumber(std::string digits, int exponent, bool negative, bool isNaN);

    bool isNotANumber() const { return isNaN_; }
    bool isNegative() const { return negative_; }
    // The significant digits and the power of ten they are scaled by.
    const std::string& digits() const { return digits_; }
    int exponent() const { return exponent_; }

    // Plain decimal text: "12.5", "-0.001", "1200", "0"; "NaN".
    std::string stringValue() const override;
    std::string description() const override { return stringValue(); }
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;

private:
    std::string digits_;
    int exponent_ = 0;
    bool negative_ = false;
    bool isNaN_ = false;
};

using DecimalNumberPtr = std::shared_ptr<DecimalNumber>;

} // namespace base
