#pragma once

#include "platform/base/Object.h"

namespace base {

// Values attached to any object under an address key (the address of a
// static variable, usually), kept in the object's own side table and
// dropped with it. Retain keeps the value alive; Assign holds it weakly, and
// it reads back as null once the value is gone. Safe from any thread.
enum class AttachPolicy { Retain, Assign };

void setAttachedValue(const Object& object, const void* key, ObjectPtr value, AttachPolicy policy = AttachPolicy::Retain);
ObjectPtr attachedValue(const Object& object, const void* key);
// Removes every value attached to the object, under any key.
void removeAttachedValues(const Object& object);

// Typed reading: the attached value when it is a T.
template <class T>
std::shared_ptr<T> attachedValueAs(const Object& object, const void* key) {
    return std::dynamic_pointer_cast<T>(attachedValue(object, key));
}

} // namespace base
