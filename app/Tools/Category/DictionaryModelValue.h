#pragma once

// Typed reads of loosely typed server dictionaries: every getter falls back
// to the caller's default instead of failing. Numbers that arrive as text,
// booleans written "true"/"yes" and null markers are all absorbed here.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/Dictionary.h"

namespace base {
class Class;
class Date;
class Number;
class String;
} // namespace base

// The dictionary a getter reads. A null pointer, or an object that is not a
// dictionary (a JSON reply of the wrong shape), reads as an empty dictionary,
// so every getter then gives its default.
class ModelValueDictionary {
public:
    ModelValueDictionary(const base::Dictionary& dictionary) : dictionary_(&dictionary) {}
    ModelValueDictionary(const base::Dictionary* dictionary) : dictionary_(dictionary) {}
    template <class T, std::enable_if_t<std::is_base_of_v<base::Dictionary, T>, int> = 0>
    ModelValueDictionary(const std::shared_ptr<T>& dictionary) : dictionary_(dictionary.get()) {}
    ModelValueDictionary(const base::ObjectPtr& object)
        : dictionary_(dynamic_cast<const base::Dictionary*>(object.get())) {}

    const base::Dictionary* get() const { return dictionary_; }

private:
    const base::Dictionary* dictionary_;
};

// The key a getter looks up: text in practice, any object in principle. A
// null object key gives the default.
class ModelValueKey {
public:
    ModelValueKey(std::string_view text) : text_(text) {}
    ModelValueKey(const char* text) : text_(text) {}
    ModelValueKey(const std::string& text) : text_(text) {}
    ModelValueKey(const base::Object* object) : object_(object), isObject_(true) {}
    template <class T, std::enable_if_t<std::is_base_of_v<base::Object, T>, int> = 0>
    ModelValueKey(const std::shared_ptr<T>& object) : object_(object.get()), isObject_(true) {}

    // The key's value in `dictionary`, or null.
    base::ObjectPtr lookUp(const ModelValueDictionary& dictionary) const;

private:
    std::string_view text_;
    const base::Object* object_ = nullptr;
    bool isObject_ = false;
};

// Text to number, leniently: "true"/"yes" and "false"/"no" (any case) give
// booleans; "nil", "null", "<nil>", "<null>" give nothing; a text holding a
// full stop gives a double, any other text a 64-bit integer (leading blanks
// skipped, longest numeric prefix read, 0 when there is none, clamped to the
// 64-bit range). A number is returned as it is; any other kind gives nothing.
std::shared_ptr<base::Number> QVNumberFromValue(const base::ObjectPtr& value);

// Primitive getters. A number value is converted like a C cast (fractions cut
// toward zero); a text goes through QVNumberFromValue; a missing key, a null
// marker, any other kind of value or a text that reads as no number gives
// the default.
bool boolForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key, bool defaultValue = false);
std::int8_t charForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                       std::int8_t defaultValue = 0);
std::uint8_t unsignedCharForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                std::uint8_t defaultValue = 0);
std::int16_t shortForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                         std::int16_t defaultValue = 0);
std::uint16_t unsignedShortForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                  std::uint16_t defaultValue = 0);
std::int32_t intForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                       std::int32_t defaultValue = 0);
std::uint32_t unsignedIntForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                std::uint32_t defaultValue = 0);
std::int64_t longForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                        std::int64_t defaultValue = 0);
std::uint64_t unsignedLongForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                 std::uint64_t defaultValue = 0);
std::int64_t longLongForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                            std::int64_t defaultValue = 0);
std::uint64_t unsignedLongLongForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                     std::uint64_t defaultValue = 0);
float floatForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key, float defaultValue = 0);
double doubleForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key, double defaultValue = 0);
std::int64_t integerForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                           std::int64_t defaultValue = 0);
std::uint64_t unsignedIntegerForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                    std::uint64_t defaultValue = 0);

// A number as it is, or a text's number; the default otherwise.
std::shared_ptr<base::Number> numberForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                           std::shared_ptr<base::Number> defaultValue = nullptr);

// A text as it is (never trimmed), a number's decimal text, a URL's absolute
// text; the default otherwise.
std::shared_ptr<base::String> stringForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                           std::shared_ptr<base::String> defaultValue = nullptr);

// A millisecond timestamp since 1970 as a date. A missing key gives the
// default; a value that reads as 0 (including a null marker or an unreadable
// kind) gives null.
std::shared_ptr<base::Date> timestampDataForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                                std::shared_ptr<base::Date> defaultValue = nullptr);

// The value's floating reading: a missing key reads 0, a text or a number its
// value, anything else the default.
double timeIntervalForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key, double defaultValue);

// "k1=v1&k2=v2" in the dictionary's order: values by their description,
// strictly percent-encoded as UTF-8; keys as they are, never encoded.
std::string queryString(const ModelValueDictionary& dictionary);

// The key's value when it is an instance of `cls` or of a subclass, else null.
base::ObjectPtr qv_objectForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                const base::Class& cls);

// The key's value when it is a T (or derives from one), else null.
template <class T>
std::shared_ptr<T> qv_objectForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key) {
    return std::dynamic_pointer_cast<T>(key.lookUp(dictionary));
}
