#include "platform/base/Number.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/base/InternedString.h"
#include "platform/base/NoDestructor.h"

namespace base {
namespace {

using Int128 = __int128;

bool isSignedKind(NumberKind kind) {
    switch (kind) {
    case NumberKind::Bool:
    case NumberKind::Int8:
    case NumberKind::Int16:
    case NumberKind::Int32:
    case NumberKind::Int64:
        return true;
    default:
        return false;
    }
}

// Floating value to an integer type, saturating at the type's range; NaN is 0.
template <class T>
T saturate(double value) {
    if (std::isnan(value)) return 0;
    constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
    // max() + 1 is a power of two, so it is exact as a double.
    constexpr double highExclusive = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (value <= low) return std::numeric_limits<T>::min();
    if (value >= highExclusive) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// -1, 0, 1 for an integer against a double, exactly. NaN counts as smallest.
int compareIntegerToDouble(Int128 integer, double value) {
    if (std::isnan(value)) return 1;
    constexpr double twoTo64 = 18446744073709551616.0;
    constexpr double minusTwoTo63 = -9223372036854775808.0;
    if (value >= twoTo64) return -1;
    if (value < minusTwoTo63) return 1;
    double whole = std::trunc(value);
    Int128 wholeInteger = static_cast<Int128>(whole);
    if (integer < wholeInteger) return -1;
    if (integer > wholeInteger) return 1;
    double fraction = value - whole;
    if (fraction > 0) return -1;
    if (fraction < 0) return 1;
    return 0;
}

int compareDoubles(double a, double b) {
    bool aNan = std::isnan(a);
    bool bNan = std::isnan(b);
    if (aNan || bNan) return aNan == bNan ? 0 : (aNan ? -1 : 1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

template <class T>
std::string shortestText(T value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

} // namespace

Number::Number(NumberKind kind, std::int64_t value) : kind_(kind) {
    if (isSignedKind(kind)) {
        value_.i = kind == NumberKind::Bool ? (value != 0) : value;
    } else if (isFloatingPoint()) {
        value_.d = static_cast<double>(value);
    } else {
        value_.u = static_cast<std::uint64_t>(value);
    }
}

Number::Number(NumberKind kind, std::uint64_t value) : kind_(kind) {
    if (isSignedKind(kind)) {
        value_.i = kind == NumberKind::Bool ? (value != 0) : static_cast<std::int64_t>(value);
    } else if (isFloatingPoint()) {
        value_.d = static_cast<double>(value);
    } else {
        value_.u = value;
    }
}

Number::Number(NumberKind kind, double value) : kind_(kind) {
    if (kind == NumberKind::Float) {
        value_.d = static_cast<double>(static_cast<float>(value));
    } else if (kind == NumberKind::Double) {
        value_.d = value;
    } else if (kind == NumberKind::Bool) {
        value_.i = value != 0;
    } else if (isSignedKind(kind)) {
        value_.i = saturate<std::int64_t>(value);
    } else {
        value_.u = saturate<std::uint64_t>(value);
    }
}

std::shared_ptr<Number> Number::make(bool value) { return value ? yes() : no(); }
std::shared_ptr<Number> Number::make(signed char value) {
    return std::make_shared<Number>(NumberKind::Int8, static_cast<std::int64_t>(value));
}
std::shared_ptr<Number> Number::make(short value) {
    return std::make_shared<Number>(NumberKind::Int16, static_cast<std::int64_t>(value));
}
std::shared_ptr<Number> Number::make(int value) {
    return std::make_shared<Number>(NumberKind::Int32, static_cast<std::int64_t>(value));
}
namespace {

// Small 64-bit integers are everywhere in replies (counts, flags, levels);
// numbers are immutable, so one shared instance per value serves them all.
constexpr std::int64_t kCachedMin = -16;
constexpr std::int64_t kCachedMax = 1023;

std::shared_ptr<Number> makeInt64(std::int64_t value) {
    // Never destroyed: reader threads still parse numbers while the process exits.
    static NoDestructor<std::vector<std::shared_ptr<Number>>> cache([] {
        std::vector<std::shared_ptr<Number>> numbers;
        for (std::int64_t v = kCachedMin; v <= kCachedMax; ++v) {
            numbers.push_back(std::make_shared<Number>(NumberKind::Int64, v));
        }
        return numbers;
    }());
    if (value >= kCachedMin && value <= kCachedMax) return (*cache)[static_cast<std::size_t>(value - kCachedMin)];
    return std::make_shared<Number>(NumberKind::Int64, value);
}

} // namespace

std::shared_ptr<Number> Number::make(long value) { return makeInt64(value); }
std::shared_ptr<Number> Number::make(long long value) { return makeInt64(value); }
std::shared_ptr<Number> Number::make(unsigned char value) {
    return std::make_shared<Number>(NumberKind::UInt8, static_cast<std::uint64_t>(value));
}
std::shared_ptr<Number> Number::make(unsigned short value) {
    return std::make_shared<Number>(NumberKind::UInt16, static_cast<std::uint64_t>(value));
}
std::shared_ptr<Number> Number::make(unsigned int value) {
    return std::make_shared<Number>(NumberKind::UInt32, static_cast<std::uint64_t>(value));
}
std::shared_ptr<Number> Number::make(unsigned long value) {
    return std::make_shared<Number>(NumberKind::UInt64, static_cast<std::uint64_t>(value));
}
std::shared_ptr<Number> Number::make(unsigned long long value) {
    return std::make_shared<Number>(NumberKind::UInt64, static_cast<std::uint64_t>(value));
}
std::shared_ptr<Number> Number::make(float value) {
    return std::make_shared<Number>(NumberKind::Float, static_cast<double>(value));
}
std::shared_ptr<Number> Number::make(double value) { return std::make_shared<Number>(NumberKind::Double, value); }

// Parsed documents are full of them, built on one thread and freed on
// another: copies of the pointer count nothing.
const std::shared_ptr<Number>& Number::yes() {
    static NoDestructor<std::shared_ptr<Number>> owner(std::make_shared<Number>(NumberKind::Bool, std::int64_t{1}));
    static NoDestructor<std::shared_ptr<Number>> instance(uncountedPointer(*owner));
    return *instance;
}

const std::shared_ptr<Number>& Number::no() {
    static NoDestructor<std::shared_ptr<Number>> owner(std::make_shared<Number>(NumberKind::Bool, std::int64_t{0}));
    static NoDestructor<std::shared_ptr<Number>> instance(uncountedPointer(*owner));
    return *instance;
}

const char* Number::objCType() const {
    switch (kind_) {
    case NumberKind::Bool: return "B";
    case NumberKind::Int8: return "c";
    case NumberKind::Int16: return "s";
    case NumberKind::Int32: return "i";
    case NumberKind::Int64: return "q";
    case NumberKind::UInt8: return "C";
    case NumberKind::UInt16: return "S";
    case NumberKind::UInt32: return "I";
    case NumberKind::UInt64: return "Q";
    case NumberKind::Float: return "f";
    case NumberKind::Double: return "d";
    }
    return "?";
}

bool Number::isUnsignedInteger() const { return !isSignedKind(kind_) && !isFloatingPoint(); }

bool Number::boolValue() const {
    if (isFloatingPoint()) return value_.d != 0;
    return isSignedKind(kind_) ? value_.i != 0 : value_.u != 0;
}

std::int64_t Number::longLongValue() const {
    if (isFloatingPoint()) return saturate<std::int64_t>(value_.d);
    return isSignedKind(kind_) ? value_.i : static_cast<std::int64_t>(value_.u);
}

std::uint64_t Number::unsignedLongLongValue() const {
    if (isFloatingPoint()) {
        // Negative values read as their signed integer would, like integers do.
        if (value_.d < 0) return static_cast<std::uint64_t>(saturate<std::int64_t>(value_.d));
        return saturate<std::uint64_t>(value_.d);
    }
    return isSignedKind(kind_) ? static_cast<std::uint64_t>(value_.i) : value_.u;
}

std::int8_t Number::charValue() const {
    if (isFloatingPoint()) return saturate<std::int8_t>(value_.d);
    return static_cast<std::int8_t>(longLongValue());
}

std::uint8_t Number::unsignedCharValue() const {
    if (isFloatingPoint()) return static_cast<std::uint8_t>(value_.d < 0 ? saturate<std::int8_t>(value_.d) : saturate<std::uint8_t>(value_.d));
    return static_cast<std::uint8_t>(unsignedLongLongValue());
}

std::int16_t Number::shortValue() const {
    if (isFloatingPoint()) return saturate<std::int16_t>(value_.d);
    return static_cast<std::int16_t>(longLongValue());
}

std::uint16_t Number::unsignedShortValue() const {
    if (isFloatingPoint()) return static_cast<std::uint16_t>(value_.d < 0 ? saturate<std::int16_t>(value_.d) : saturate<std::uint16_t>(value_.d));
    return static_cast<std::uint16_t>(unsignedLongLongValue());
}

std::int32_t Number::intValue() const {
    if (isFloatingPoint()) return saturate<std::int32_t>(value_.d);
    return static_cast<std::int32_t>(longLongValue());
}

std::uint32_t Number::unsignedIntValue() const {
    if (isFloatingPoint()) return static_cast<std::uint32_t>(value_.d < 0 ? saturate<std::int32_t>(value_.d) : saturate<std::uint32_t>(value_.d));
    return static_cast<std::uint32_t>(unsignedLongLongValue());
}

float Number::floatValue() const {
    double value = doubleValue();
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

double Number::doubleValue() const {
    if (isFloatingPoint()) return value_.d;
    return isSignedKind(kind_) ? static_cast<double>(value_.i) : static_cast<double>(value_.u);
}

std::string Number::stringValue() const {
    switch (kind_) {
    case NumberKind::Bool: return value_.i ? "1" : "0";
    case NumberKind::Float: return shortestText(static_cast<float>(value_.d));
    case NumberKind::Double: return shortestText(value_.d);
    default: return isSignedKind(kind_) ? std::to_string(value_.i) : std::to_string(value_.u);
    }
}

int Number::compare(const Number& other) const {
    auto integerOf = [](const Number& n) -> Int128 {
        return isSignedKind(n.kind_) ? Int128(n.value_.i) : Int128(n.value_.u);
    };
    if (isFloatingPoint() && other.isFloatingPoint()) return compareDoubles(value_.d, other.value_.d);
    if (isFloatingPoint()) return -compareIntegerToDouble(integerOf(other), value_.d);
    if (other.isFloatingPoint()) return compareIntegerToDouble(integerOf(*this), other.value_.d);
    Int128 a = integerOf(*this);
    Int128 b = integerOf(other);
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool Number::isEqual(const Object& other) const {
    return other.valueKind() == ValueKind::Number && compare(static_cast<const Number&>(other)) == 0;
}

std::size_t Number::hash() const {
    // Equal numbers must hash alike across kinds, so integral values hash as
    // integers whatever their kind.
    if (isFloatingPoint()) {
        double d = value_.d;
        if (std::isnan(d)) return 0x7ff8;
        if (d == std::trunc(d) && d >= -9223372036854775808.0 && d < 18446744073709551616.0) {
            return mix(static_cast<std::uint64_t>(static_cast<Int128>(d)));
        }
        return mix(std::bit_cast<std::uint64_t>(d));
    }
    return mix(isSignedKind(kind_) ? static_cast<std::uint64_t>(value_.i) : value_.u);
}

std::string Number::description() const { return stringValue(); }

} // namespace base
