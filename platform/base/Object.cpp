#include "platform/base/Object.h"

#include <cstdint>
#include <cstdio>
#include <typeinfo>

namespace base {

Object::~Object() = default;

bool Object::isEqual(const Object& other) const { return this == &other; }

std::size_t Object::hash() const { return std::hash<const void*>{}(this); }

std::string Object::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return std::string("<") + typeid(*this).name() + ": " + address + ">";
}

std::shared_ptr<Object> Object::copy() const { return self(); }

std::shared_ptr<Object> Object::self() const {
    return std::const_pointer_cast<Object>(weak_from_this().lock());
}

bool isEqual(const Object* a, const Object* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->isEqual(*b);
}

std::string describe(const Object* object) { return object ? object->description() : "(null)"; }

} // namespace base
