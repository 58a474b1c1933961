#include "platform/base/KeyValueCoding.h"

#include <string>

#include "platform/base/Argument.h"
#include "platform/base/Array.h"
#include "platform/base/Class.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Method.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Null.h"
#include "platform/base/Property.h"
#include "platform/base/Set.h"

namespace base {
namespace {

Error keyValueError(KeyValueCodingError code, std::string message) {
    return Error(std::string(kKeyValueCodingErrorDomain), static_cast<std::int64_t>(code), message);
}

Error undefinedKey(const Object& object, std::string_view key) {
    return keyValueError(KeyValueCodingError::UndefinedKey,
                         object.className() + " has no key \"" + std::string(key) + "\"");
}

std::string capitalized(std::string_view key) {
    std::string result(key);
    if (!result.empty() && result[0] >= 'a' && result[0] <= 'z') result[0] = static_cast<char>(result[0] - 'a' + 'A');
    return result;
}

// A method taking no argument under one of the getter names of `key`.
const Method* getterMethod(const Class& cls, std::string_view key) {
    for (const std::string& name : {std::string(key), "get" + capitalized(key), "is" + capitalized(key)}) {
        const Method* method = cls.instanceMethod(name);
        if (method && method->argumentCount() == 2) return method;
    }
    return nullptr;
}

Result<ObjectPtr> valueForKeyOfEach(const std::vector<ObjectPtr>& elements, std::string_view key,
                                    std::vector<ObjectPtr>& values) {
    values.reserve(elements.size());
    for (const ObjectPtr& element : elements) {
        if (!element) continue;
        Result<ObjectPtr> value = valueForKey(*element, key);
        if (!value) return value.error();
        values.push_back(*value ? *value : Null::null());
    }
    return ObjectPtr();
}

} // namespace

Result<ObjectPtr> valueForKey(const Object& object, std::string_view key) {
    switch (object.valueKind()) {
    case ValueKind::Dictionary: return static_cast<const Dictionary&>(object).objectForKey(key);
    case ValueKind::Array: {
        std::vector<ObjectPtr> values;
        Result<ObjectPtr> failed = valueForKeyOfEach(static_cast<const Array&>(object).objects(), key, values);
        if (!failed) return failed;
        return ObjectPtr(Array::make(std::move(values)));
    }
    case ValueKind::Set: {
        std::vector<ObjectPtr> values;
        Result<ObjectPtr> failed = valueForKeyOfEach(static_cast<const Set&>(object).allObjects(), key, values);
        if (!failed) return failed;
        return ObjectPtr(Set::make(std::move(values)));
    }
    default: break;
    }
    const Class& cls = object.objectClass();
    if (const Property* property = cls.propertyNamed(key)) return property->value(object);
    if (const Method* method = getterMethod(cls, key)) {
        // Getters do not change their receiver; the method table takes a plain reference.
        return method->invoke(const_cast<Object&>(object), {});
    }
    return undefinedKey(object, key);
}

Result<void> setValueForKey(Object& object, const ObjectPtr& value, std::string_view key) {
    if (object.valueKind() == ValueKind::Dictionary) {
        auto* dictionary = dynamic_cast<MutableDictionary*>(&object);
        if (!dictionary) return undefinedKey(object, key);
        if (value) dictionary->setObjectForKey(value, key);
        else dictionary->removeObjectForKey(key);
        return {};
    }
    const Class& cls = object.objectClass();
    if (const Property* property = cls.propertyNamed(key)) return property->setValue(object, value);
    std::string setter = "set" + capitalized(key) + ":";
    if (const Method* method = cls.instanceMethod(setter); method && method->argumentCount() == 3) {
        const Argument argument{value};
        Result<ObjectPtr> result = method->invoke(object, std::span<const Argument>(&argument, 1));
        if (!result) {
            return keyValueError(KeyValueCodingError::TypeMismatch,
                                 "value for key \"" + std::string(key) + "\": " + result.error().localizedDescription());
        }
        return {};
    }
    return undefinedKey(object, key);
}

Result<ObjectPtr> valueForKeyPath(const Object& object, std::string_view keyPath) {
    const Object* current = &object;
    ObjectPtr holder; // keeps the step's object alive
    while (true) {
        std::size_t dot = keyPath.find('.');
        Result<ObjectPtr> value = valueForKey(*current, keyPath.substr(0, dot));
        if (!value || dot == std::string_view::npos) return value;
        holder = std::move(*value);
        if (!holder) return ObjectPtr();
        current = holder.get();
        keyPath.remove_prefix(dot + 1);
    }
}

Result<void> setValueForKeyPath(Object& object, const ObjectPtr& value, std::string_view keyPath) {
    std::size_t dot = keyPath.rfind('.');
    if (dot == std::string_view::npos) return setValueForKey(object, value, keyPath);
    Result<ObjectPtr> container = valueForKeyPath(object, keyPath.substr(0, dot));
    if (!container) return container.error();
    if (!*container) {
        return keyValueError(KeyValueCodingError::NotAContainer,
                             "nothing at \"" + std::string(keyPath.substr(0, dot)) + "\" to set a key of");
    }
    return setValueForKey(**container, value, keyPath.substr(dot + 1));
}

bool isKeyValueCodingError(const Error& error, KeyValueCodingError code) {
    return error.domain == kKeyValueCodingErrorDomain && error.code == static_cast<std::int64_t>(code);
}

} // namespace base
