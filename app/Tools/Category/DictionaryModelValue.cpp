#include "app/Tools/Category/DictionaryModelValue.h"

#include "platform/base/Ascii.h"
#include "platform/base/Date.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

namespace {

bool isAnyOf(std::string_view text, std::initializer_list<std::string_view> lowerWords) {
    for (std::string_view word : lowerWords) {
        if (base::equalsIgnoringAsciiCase(text, word)) return true;
    }
    return false;
}

// The number a primitive getter converts, or null when it must give the default.
std::shared_ptr<base::Number> primitiveNumber(const ModelValueDictionary& dictionary, const ModelValueKey& key) {
    base::ObjectPtr value = key.lookUp(dictionary);
    if (base::isAbsent(value)) return nullptr;
    if (auto number = base::as<base::Number>(value)) return number;
    if (value->valueKind() == base::ValueKind::String) return QVNumberFromValue(value);
    return nullptr;
}

template <class T, T (base::Number::*read)() const>
T readPrimitive(const ModelValueDictionary& dictionary, const ModelValueKey& key, T defaultValue) {
    auto number = primitiveNumber(dictionary, key);
    return number ? ((*number).*read)() : defaultValue;
}

} // namespace

base::ObjectPtr ModelValueKey::lookUp(const ModelValueDictionary& dictionary) const {
    const base::Dictionary* table = dictionary.get();
    if (!table) return nullptr;
    if (!isObject_) return table->objectForKey(text_);
    if (!object_) return nullptr;
    return table->objectForKey(*object_);
}

std::shared_ptr<base::Number> QVNumberFromValue(const base::ObjectPtr& value) {
    if (base::isAbsent(value)) return nullptr;
    if (auto number = base::as<base::Number>(value)) return number;
    auto text = base::as<base::String>(value);
    if (!text) return nullptr;

    std::string_view view = text->view();
    if (isAnyOf(view, {"true", "yes"})) return base::Number::yes();
    if (isAnyOf(view, {"false", "no"})) return base::Number::no();
    if (isAnyOf(view, {"nil", "null", "<nil>", "<null>"})) return nullptr;
    if (view.find('.') != std::string_view::npos) return base::Number::make(text->doubleValue());
    return base::Number::make(static_cast<long long>(text->longLongValue()));
}

bool boolForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key, bool defaultValue) {
    return readPrimitive<bool, &base::Number::boolValue>(dictionary, key, defaultValue);
}

std::int8_t charForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key, std::int8_t defaultValue) {
    return readPrimitive<std::int8_t, &base::Number::charValue>(dictionary, key, defaultValue);
}

std::uint8_t unsignedCharForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                std::uint8_t defaultValue) {
    return readPrimitive<std::uint8_t, &base::Number::unsignedCharValue>(dictionary, key, defaultValue);
}

std::int16_t shortForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                         std::int16_t defaultValue) {
    return readPrimitive<std::int16_t, &base::Number::shortValue>(dictionary, key, defaultValue);
}

std::uint16_t unsignedShortForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                  std::uint16_t defaultValue) {
    return readPrimitive<std::uint16_t, &base::Number::unsignedShortValue>(dictionary, key, defaultValue);
}

std::int32_t intForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key, std::int32_t defaultValue) {
    return readPrimitive<std::int32_t, &base::Number::intValue>(dictionary, key, defaultValue);
}

std::uint32_t unsignedIntForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                std::uint32_t defaultValue) {
    return readPrimitive<std::uint32_t, &base::Number::unsignedIntValue>(dictionary, key, defaultValue);
}

std::int64_t longForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key, std::int64_t defaultValue) {
    return readPrimitive<std::int64_t, &base::Number::longValue>(dictionary, key, defaultValue);
}

std::uint64_t unsignedLongForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                 std::uint64_t defaultValue) {
    return readPrimitive<std::uint64_t, &base::Number::unsignedLongValue>(dictionary, key, defaultValue);
}

std::int64_t longLongForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                            std::int64_t defaultValue) {
    return readPrimitive<std::int64_t, &base::Number::longLongValue>(dictionary, key, defaultValue);
}

std::uint64_t unsignedLongLongForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                     std::uint64_t defaultValue) {
    return readPrimitive<std::uint64_t, &base::Number::unsignedLongLongValue>(dictionary, key, defaultValue);
}

float floatForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key, float defaultValue) {
    return readPrimitive<float, &base::Number::floatValue>(dictionary, key, defaultValue);
}

double doubleForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key, double defaultValue) {
    return readPrimitive<double, &base::Number::doubleValue>(dictionary, key, defaultValue);
}

std::int64_t integerForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                           std::int64_t defaultValue) {
    return readPrimitive<std::int64_t, &base::Number::integerValue>(dictionary, key, defaultValue);
}

std::uint64_t unsignedIntegerForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                    std::uint64_t defaultValue) {
    return readPrimitive<std::uint64_t, &base::Number::unsignedIntegerValue>(dictionary, key, defaultValue);
}

std::shared_ptr<base::Number> numberForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                           std::shared_ptr<base::Number> defaultValue) {
    base::ObjectPtr value = key.lookUp(dictionary);
    if (base::isAbsent(value)) return defaultValue;
    if (auto number = base::as<base::Number>(value)) return number;
    if (value->valueKind() != base::ValueKind::String) return defaultValue;
    auto converted = QVNumberFromValue(value);
    return converted ? converted : defaultValue;
}

std::shared_ptr<base::String> stringForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                           std::shared_ptr<base::String> defaultValue) {
    base::ObjectPtr value = key.lookUp(dictionary);
    if (base::isAbsent(value)) return defaultValue;
    if (auto text = base::as<base::String>(value)) return text;
    if (auto number = base::as<base::Number>(value)) return base::String::make(number->stringValue());
    if (auto url = base::as<base::URL>(value)) return base::String::make(url->absoluteString());
    return defaultValue;
}

std::shared_ptr<base::Date> timestampDataForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                                std::shared_ptr<base::Date> defaultValue) {
    if (!key.lookUp(dictionary)) return defaultValue;
    std::int64_t milliseconds = longLongForKey(dictionary, key, 0);
    if (milliseconds == 0) return nullptr;
    return base::Date::make(static_cast<double>(milliseconds) / 1000.0);
}

double timeIntervalForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key, double defaultValue) {
    base::ObjectPtr value = key.lookUp(dictionary);
    if (!value) return 0.0;
    if (auto number = base::as<base::Number>(value)) return number->doubleValue();
    if (auto text = base::as<base::String>(value)) return text->doubleValue();
    return defaultValue;
}

std::string queryString(const ModelValueDictionary& dictionary) {
    const base::Dictionary* table = dictionary.get();
    if (!table) return {};
    std::string query;
    table->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
        query += '&';
        query += base::describe(key);
        query += '=';
        // Strict query encoding: only letters, digits and "." stay as they are.
        query += base::percentEncode(base::describe(value), ".");
    });
    return query.empty() ? query : query.substr(1);
}

base::ObjectPtr qv_objectForKey(const ModelValueDictionary& dictionary, const ModelValueKey& key,
                                const base::Class& cls) {
    base::ObjectPtr value = key.lookUp(dictionary);
    return value && value->isKindOfClass(cls) ? value : nullptr;
}
