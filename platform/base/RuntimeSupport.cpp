// The out-of-line helpers of the registration templates (ClassRegistration.h).
#include <string>

#include "platform/base/ClassRegistration.h"
#include "platform/base/Invocation.h"
#include "platform/base/KeyValueCoding.h"

namespace base::detail {

namespace {
Error runtimeKeyValueError(KeyValueCodingError code, std::string message) {
    return Error(std::string(kKeyValueCodingErrorDomain), static_cast<std::int64_t>(code), message);
}
Error runtimeInvocationError(InvocationError code, std::string message) {
    return Error(std::string(kInvocationErrorDomain), static_cast<std::int64_t>(code), message);
}
} // namespace

Error typeMismatch(std::string_view what, std::string_view key) {
    return runtimeKeyValueError(KeyValueCodingError::TypeMismatch,
                         "value for key \"" + std::string(key) + "\" does not fit type " + std::string(what));
}

Error nilForScalar(std::string_view key) {
    return runtimeKeyValueError(KeyValueCodingError::NilForScalar, "null for the scalar key \"" + std::string(key) + "\"");
}

Error argumentMismatch(std::string_view selector, std::size_t index) {
    return runtimeInvocationError(InvocationError::ArgumentType,
                           "argument " + std::to_string(index) + " of " + std::string(selector) + " does not fit");
}

Error argumentCountMismatch(std::string_view selector, std::size_t expected, std::size_t given) {
    return runtimeInvocationError(InvocationError::ArgumentCount, std::string(selector) + " takes " +
                                                               std::to_string(expected) + " arguments, given " +
                                                               std::to_string(given));
}

Error notAClassReceiver(std::string_view selector) {
    return runtimeInvocationError(InvocationError::NotAClass, std::string(selector) + " is a class method");
}

void notifyWillSet(Object& object, const PropertyAccessor& accessor, const ObjectPtr& oldValue) {
    if (const Property* property = accessor.property()) notifyPropertyWillChange(object, property->name(), oldValue);
}

void notifyDidSet(Object& object, const PropertyAccessor& accessor, const ObjectPtr& oldValue) {
    if (const Property* property = accessor.property()) {
        notifyPropertyChange(object, property->name(), oldValue, accessor.get(object));
    }
}

const Class* classFromObject(const ObjectPtr& object) { return dynamic_cast<const Class*>(object.get()); }

ObjectPtr objectFromClass(const Class* cls) { return cls ? cls->self() : nullptr; }

const Class* receiverClass(const Object& receiver) {
    const Class* cls = dynamic_cast<const Class*>(&receiver);
    return cls ? &cls->instanceClass() : nullptr;
}

ObjectPtr boxArgument(const Argument& argument) {
    return std::visit(
        [](const auto& held) -> ObjectPtr {
            using H = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<H, ObjectPtr>) return held;
            else if constexpr (std::is_same_v<H, std::shared_ptr<Value>>) return held;
            else if constexpr (std::is_same_v<H, const Class*>) return objectFromClass(held);
            else if constexpr (std::is_same_v<H, Selector>) return held.isNull() ? nullptr : String::make(held.name());
            else if constexpr (std::is_same_v<H, const char*>) return held ? String::make(held) : nullptr;
            else if constexpr (isScalar<H>) return boxScalar(held);
            else return nullptr;
        },
        argument);
}

} // namespace base::detail
