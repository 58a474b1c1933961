#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"

namespace base {
class String;
class Data;
} // namespace base

namespace db {

// One SQLite value: what a statement binds and what a column holds.
// Text and blobs either own their bytes or share an immutable base object,
// so binding a string property costs no copy.
class Value {
public:
    enum class Type { Null, Integer, Real, Text, Blob };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool value) : type_(Type::Integer), integer_(value ? 1 : 0) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    Value(T value) : type_(Type::Integer), integer_(static_cast<std::int64_t>(value)) {}
    Value(double value) : type_(Type::Real), real_(value) {}
    Value(float value) : type_(Type::Real), real_(static_cast<double>(value)) {}
    Value(std::string text);
    Value(std::string_view text) : Value(std::string(text)) {}
    Value(const char* text) : Value(std::string(text)) {}
    Value(std::shared_ptr<const base::String> text);
    Value(std::shared_ptr<const base::Data> bytes);

    static Value blob(std::vector<std::uint8_t> bytes);
    static Value blob(std::span<const std::uint8_t> bytes);
    // Numbers (bool and integer kinds as INTEGER, floating kinds as REAL),
    // strings, data; null, the null marker and any other object give NULL.
    static Value fromObject(const base::ConstObjectPtr& object);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    // Integer and real convert into each other; other types give 0.
    std::int64_t integer() const;
    double real() const;
    // Empty unless the value is text (or blob, for bytes()).
    std::string_view text() const { return type_ == Type::Text ? bytes_ : std::string_view(); }
    std::span<const std::uint8_t> bytes() const;

    // The value as an object: Number (64-bit integer or double), String, Data,
    // or the shared null marker for NULL.
    base::ObjectPtr toObject() const;

    bool operator==(const Value& other) const;

private:
    // A small tagged value, cheap to move and bind: text and blobs are a view
    // into bytes that `owner_` keeps alive (a base string or data, or a copy
    // the value made itself).
    Type type_ = Type::Null;
    std::int64_t integer_ = 0;
    double real_ = 0;
    std::string_view bytes_;
    std::shared_ptr<const void> owner_;
};

} // namespace db
