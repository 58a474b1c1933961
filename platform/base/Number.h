#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Value.h"

namespace base {

// The stored kind of a number, with the type code a phone runtime reports.
enum class NumberKind : char {
    Bool = 'B',
    Int8 = 'c',
    Int16 = 's',
    Int32 = 'i',
    Int64 = 'q',
    UInt8 = 'C',
    UInt16 = 'S',
    UInt32 = 'I',
    UInt64 = 'Q',
    Float = 'f',
    Double = 'd',
};

// A boxed scalar that remembers what it was made from. Reading it as another
// kind converts like a C cast, except that floating values out of an integer
// kind's range saturate (and NaN reads as 0) instead of being undefined.
// Comparison and equality are exact across kinds: 1 == 1.0 == true, while
// 2^53+1 differs from the double 2^53.
class Number : public Value {
    QV_CLASS_NAMED(Number, "NSNumber", Value)

    static std::shared_ptr<Number> make(bool value);
    static std::shared_ptr<Number> make(signed char value);
    static std::shared_ptr<Number> make(short value);
    static std::shared_ptr<Number> make(int value);
    static std::shared_ptr<Number> make(long value);
    static std::shared_ptr<Number> make(long long value);
    static std::shared_ptr<Number> make(unsigned char value);
    static std::shared_ptr<Number> make(unsigned short value);
    static std::shared_ptr<Number> make(unsigned int value);
    static std::shared_ptr<Number> make(unsigned long value);
    static std::shared_ptr<Number> make(unsigned long long value);
    static std::shared_ptr<Number> make(float value);
    static std::shared_ptr<Number> make(double value);
    static std::shared_ptr<Number> make(char value) = delete;      // ambiguous: text or number?
    // Any pointer would silently become a bool.
    template <class T>
    static std::shared_ptr<Number> make(const T* pointer) = delete;

    // Shared instances of true and false.
    static const std::shared_ptr<Number>& yes();
    static const std::shared_ptr<Number>& no();

    // Prefer make(); public for std::make_shared.
    Number(NumberKind kind, std::int64_t value);
    Number(NumberKind kind, std::uint64_t value);
    Number(NumberKind kind, double value);

    NumberKind kind() const { return kind_; }
    char typeCode() const { return static_cast<char>(kind_); }
    // Type code as a one-character C string ("q", "d", "B", ...).
    const char* objCType() const;

    bool isBool() const { return kind_ == NumberKind::Bool; }
    bool isFloatingPoint() const { return kind_ == NumberKind::Float || kind_ == NumberKind::Double; }
    bool isInteger() const { return !isBool() && !isFloatingPoint(); }
    bool isUnsignedInteger() const;

    bool boolValue() const;
    std::int8_t charValue() const;
    std::uint8_t unsignedCharValue() const;
    std::int16_t shortValue() const;
    std::uint16_t unsignedShortValue() const;
    std::int32_t intValue() const;
    std::uint32_t unsignedIntValue() const;
    std::int64_t longValue() const { return longLongValue(); }
    std::int64_t longLongValue() const;
    std::int64_t integerValue() const { return longLongValue(); }
    std::uint64_t unsignedLongValue() const { return unsignedLongLongValue(); }
    std::uint64_t unsignedLongLongValue() const;
    std::uint64_t unsignedIntegerValue() const { return unsignedLongLongValue(); }
    float floatValue() const;
    double doubleValue() const;

    // Decimal text: integers exactly, bools as "1"/"0", floating values in
    // the shortest form that reads back to the same value ("0.1", "3", "1e+21").
    virtual std::string stringValue() const;

    // -1, 0 or 1; exact across kinds. NaN sorts before every other number and
    // equals itself, so ordering stays total.
    int compare(const Number& other) const;
    bool isEqualToNumber(const Number& other) const { return compare(other) == 0; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    ValueKind valueKind() const override { return ValueKind::Number; }
    std::string_view typeEncoding() const override { return objCType(); }
    std::size_t byteSize() const override;
    bool getValue(void* out, std::size_t size) const override;

protected:
    // Raw storage: signed kinds and Bool in i, unsigned kinds in u, Float and
    // Double in d (a float widens to double exactly).
    union Storage {
        std::int64_t i;
        std::uint64_t u;
        double d;
    };
    const Storage& storage() const { return value_; }

private:
    NumberKind kind_;
    Storage value_;
};

using NumberPtr = std::shared_ptr<Number>;

} // namespace base
