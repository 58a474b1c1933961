#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base/Object.h"
#include "platform/base/Result.h"

namespace base {

// Key-value coding: reading and writing an object's properties by name.
//
// Reading boxes scalars as Numbers of the member's kind, structs as Values,
// callables as Blocks. Writing narrows numbers to the property's width like
// a C cast (300 into an int8_t gives 44), and refuses what does not fit: a
// text for a number, a number for a text, a struct of another encoding, an
// object of another class, null for a scalar, an unknown key. A refusal is
// an error result in kKeyValueCodingErrorDomain, never a crash.
//
// A key that is no property falls back to a method: the getter "key" taking
// no argument, the setter "setKey:" taking one. Dictionaries answer by key
// (a mutable one takes writes; null removes), arrays answer with the array
// of their elements' values.
inline constexpr std::string_view kKeyValueCodingErrorDomain = "base.KeyValueCoding";
enum class KeyValueCodingError : std::int64_t {
    UndefinedKey = 1,   // no property, method or entry of that name
    TypeMismatch = 2,   // a value of the wrong kind or class
    NilForScalar = 3,   // null for a scalar or struct property
    NotAContainer = 4,  // a key path step reached something that has no keys
};

Result<ObjectPtr> valueForKey(const Object& object, std::string_view key);
Result<void> setValueForKey(Object& object, const ObjectPtr& value, std::string_view key);

// "user.nickname": each step reads a key of the previous step's value; a
// null value on the way reads as null (and refuses a write).
Result<ObjectPtr> valueForKeyPath(const Object& object, std::string_view keyPath);
Result<void> setValueForKeyPath(Object& object, const ObjectPtr& value, std::string_view keyPath);

// The code of a key-value coding error, or nothing for any other error.
bool isKeyValueCodingError(const Error& error, KeyValueCodingError code);

} // namespace base
