#include "platform/base/Object.h"

#include <cstdint>
#include <cstdio>

#include "platform/base/Class.h"
#include "platform/base/ObjectSideTable.h"

namespace base {

Object::~Object() {
    // Attached values go with the object.
    std::unique_ptr<detail::ObjectSideTable> table(sideTable_.load(std::memory_order_acquire));
}

detail::ObjectSideTable& Object::sideTable() const {
    if (detail::ObjectSideTable* existing = sideTable_.load(std::memory_order_acquire)) return *existing;
    auto fresh = std::make_unique<detail::ObjectSideTable>();
    detail::ObjectSideTable* expected = nullptr;
    if (sideTable_.compare_exchange_strong(expected, fresh.get(), std::memory_order_acq_rel)) return *fresh.release();
    return *expected; // another thread won the race
}

const Class& Object::objectClass() const { return classObject(); }

bool Object::isKindOfClass(const Class& cls) const { return objectClass().isSubclassOfClass(cls); }

bool Object::isMemberOfClass(const Class& cls) const { return &objectClass() == &cls; }

bool Object::respondsToSelector(std::string_view selector) const {
    return objectClass().instanceMethod(selector) != nullptr;
}

const std::string& Object::className() const { return objectClass().name(); }

bool Object::isEqual(const Object& other) const { return this == &other; }

std::size_t Object::hash() const { return std::hash<const void*>{}(this); }

std::string Object::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return "<" + className() + ": " + address + ">";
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
