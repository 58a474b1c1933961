#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Object.h"
#include "platform/base/StructEncoding.h"

namespace base {

// A boxed plain value with its type encoding: a struct (rectangle, point,
// size, insets, transform, range), a raw pointer, or (in the Number subclass)
// a scalar. Two values are equal when their encodings and bytes are.
class Value : public Object {
    QV_CLASS_NAMED(Value, "NSValue", Object)

    template <EncodedStruct T>
    static std::shared_ptr<Value> make(const T& value) {
        return withBytes(&value, sizeof value, StructEncoding<T>::value);
    }
    // A copy of `size` bytes tagged with `encoding`.
    static std::shared_ptr<Value> withBytes(const void* bytes, std::size_t size, std::string_view encoding);
    // A raw pointer, encoded "^v"; the value does not own it.
    static std::shared_ptr<Value> withPointer(const void* pointer);

    // The encoding of the boxed bytes ("{CGPoint=dd}", "^v", "q", ...).
    virtual std::string_view typeEncoding() const = 0;
    virtual std::size_t byteSize() const = 0;
    // Copies the bytes out when `size` equals byteSize().
    virtual bool getValue(void* out, std::size_t size) const = 0;

    // The struct back when the encodings match.
    template <EncodedStruct T>
    std::optional<T> get() const {
        T result;
        if (typeEncoding() != StructEncoding<T>::value || !getValue(&result, sizeof result)) return std::nullopt;
        return result;
    }
    // The pointer of a "^v" value, else null.
    const void* pointerValue() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

protected:
    Value() = default;
};

using ValuePtr = std::shared_ptr<Value>;

} // namespace base
