#include "platform/base/DecimalNumber.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/base/NoDestructor.h"

namespace base {
namespace {

// The decimal form keeps as many significant digits as the platform's decimal
// type and its exponent range; larger magnitudes are not a number.
constexpr std::size_t kMaxDigits = 38;
constexpr int kMaxExponent = 127;
constexpr int kMinExponent = -128;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

double toDouble(const std::string& digits, int exponent, bool negative, bool isNaN) {
    if (isNaN) return std::numeric_limits<double>::quiet_NaN();
    if (digits.empty()) return 0.0;
    // Without a decimal point the C library's reading does not depend on the locale.
    std::string text = (negative ? "-" : "") + digits + "e" + std::to_string(exponent);
    return std::strtod(text.c_str(), nullptr);
}

// Drops leading and trailing zeros, keeps the value.
std::shared_ptr<DecimalNumber> normalised(std::string digits, long long exponent, bool negative) {
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return DecimalNumber::zero();
    digits.erase(0, first);
    if (digits.size() > kMaxDigits) {
        exponent += static_cast<long long>(digits.size() - kMaxDigits);
        digits.resize(kMaxDigits);
    }
    std::size_t last = digits.find_last_not_of('0');
    exponent += static_cast<long long>(digits.size() - last - 1);
    digits.resize(last + 1);
    if (exponent > kMaxExponent) return DecimalNumber::notANumber();
    if (exponent < kMinExponent) return DecimalNumber::zero();
    return std::make_shared<DecimalNumber>(std::move(digits), static_cast<int>(exponent), negative, false);
}

} // namespace

DecimalNumber::DecimalNumber(std::string digits, int exponent, bool negative, bool isNaN)
    : Number(NumberKind::Double, toDouble(digits, exponent, negative, isNaN)),
      digits_(std::move(digits)),
      exponent_(exponent),
      negative_(negative),
      isNaN_(isNaN) {}

const std::shared_ptr<DecimalNumber>& DecimalNumber::notANumber() {
    static NoDestructor<std::shared_ptr<DecimalNumber>> instance(std::make_shared<DecimalNumber>("", 0, false, true));
    return *instance;
}

const std::shared_ptr<DecimalNumber>& DecimalNumber::zero() {
    static NoDestructor<std::shared_ptr<DecimalNumber>> instance(std::make_shared<DecimalNumber>("", 0, false, false));
    return *instance;
}

std::shared_ptr<DecimalNumber> DecimalNumber::fromString(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string digits;
    long long exponent = 0;
    while (i < text.size() && isDecimalDigit(text[i])) digits += text[i++];
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDecimalDigit(text[i])) {
            digits += text[i++];
            --exponent;
        }
    }
    if (digits.empty()) return notANumber();
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
        if (j < text.size() && isDecimalDigit(text[j])) {
            long long written = 0;
            while (j < text.size() && isDecimalDigit(text[j])) {
                if (written < 1'000'000) written = written * 10 + (text[j] - '0'); // saturates far past the range
                ++j;
            }
            exponent += negativeExponent ? -written : written;
        }
    }
    auto result = normalised(std::move(digits), exponent, negative);
    return result;
}

std::shared_ptr<DecimalNumber> DecimalNumber::fromNumber(const Number& number) {
    if (auto decimal = dynamic_cast<const DecimalNumber*>(&number)) {
        return std::make_shared<DecimalNumber>(decimal->digits_, decimal->exponent_, decimal->negative_,
                                               decimal->isNaN_);
    }
    if (number.isBool()) return make(number.boolValue() ? 1 : 0, 0);
    if (number.isFloatingPoint()) {
        double value = number.doubleValue();
        if (!std::isfinite(value)) return notANumber();
        return fromString(number.stringValue());
    }
    if (number.isUnsignedInteger()) return make(number.unsignedLongLongValue(), 0);
    std::int64_t value = number.longLongValue();
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return make(magnitude, 0, value < 0);
}

std::shared_ptr<DecimalNumber> DecimalNumber::make(std::uint64_t mantissa, int exponent, bool negative) {
    return normalised(std::to_string(mantissa), exponent, negative);
}

std::string DecimalNumber::stringValue() const {
    if (isNaN_) return "NaN";
    if (digits_.empty()) return "0";
    std::string text = negative_ ? "-" : "";
    if (exponent_ >= 0) return text + digits_ + std::string(static_cast<std::size_t>(exponent_), '0');
    std::size_t fraction = static_cast<std::size_t>(-exponent_);
    if (fraction >= digits_.size()) return text + "0." + std::string(fraction - digits_.size(), '0') + digits_;
    return text + digits_.substr(0, digits_.size() - fraction) + "." + digits_.substr(digits_.size() - fraction);
}

bool DecimalNumber::isEqual(const Object& other) const {
    if (auto decimal = dynamic_cast<const DecimalNumber*>(&other)) {
        if (isNaN_ || decimal->isNaN_) return isNaN_ == decimal->isNaN_;
        return negative_ == decimal->negative_ && exponent_ == decimal->exponent_ && digits_ == decimal->digits_;
    }
    return !isNaN_ && Number::isEqual(other);
}

std::size_t DecimalNumber::hash() const { return Number::hash(); }

} // namespace base
