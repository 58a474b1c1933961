#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/ClassDeclaration.h"

namespace base {

class Class;
namespace detail {
class ObjectSideTable;
}

// The value family an object belongs to, for quick dispatch in readers and
// writers; mutable forms report the family of their immutable base.
enum class ValueKind : std::uint8_t { Other, Null, Number, String, Data, Date, Array, Dictionary, Set };

// Root of every object with identity. Objects live in std::shared_ptr; values
// (strings, numbers, collections) override equality and hashing to compare by
// content, everything else compares by identity.
class Object : public std::enable_shared_from_this<Object> {
public:
    // The runtime name of the root class.
    static constexpr std::string_view kQvClassName = "NSObject";
    using QvSelf = Object;

    Object() = default;
    // A copy is a new identity: attached values and observers stay behind.
    Object(const Object&) : std::enable_shared_from_this<Object>() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    // The runtime class record of this C++ class ("NSObject"), and of the
    // object's dynamic class (overridden by QV_CLASS in every registered class).
    static const Class& classObject();
    virtual const Class& objectClass() const;
    bool isKindOfClass(const Class& cls) const;
    bool isMemberOfClass(const Class& cls) const;
    // Whether the object's class (or an ancestor) has a method with this
    // selector text ("reload", "setTitle:"); for a class object, its class methods.
    bool respondsToSelector(std::string_view selector) const;
    // The runtime name of the object's class.
    const std::string& className() const;

    virtual bool isEqual(const Object& other) const;
    virtual std::size_t hash() const;
    virtual std::string description() const;
    virtual ValueKind valueKind() const { return ValueKind::Other; }

    // An immutable snapshot. Immutable values return themselves; mutable
    // values return a new immutable object; objects with identity return
    // themselves (they are shared, never duplicated).
    virtual std::shared_ptr<Object> copy() const;

    // Shared pointer to this object, or a null pointer when it is not owned by
    // one (never throws).
    std::shared_ptr<Object> self() const;

    // Per-object runtime state (attached values, the property observer),
    // allocated on first use; null until then.
    detail::ObjectSideTable* sideTableIfExists() const { return sideTable_.load(std::memory_order_acquire); }
    detail::ObjectSideTable& sideTable() const;

private:
    mutable std::atomic<detail::ObjectSideTable*> sideTable_{nullptr};
};

using ObjectPtr = std::shared_ptr<Object>;
using ConstObjectPtr = std::shared_ptr<const Object>;

// Null-safe equality: two null pointers are equal, a null and a non-null are not.
bool isEqual(const Object* a, const Object* b);
inline bool isEqual(const ConstObjectPtr& a, const ConstObjectPtr& b) { return isEqual(a.get(), b.get()); }

// Null-safe description ("(null)" for a null pointer).
std::string describe(const Object* object);
inline std::string describe(const ConstObjectPtr& object) { return describe(object.get()); }

// Type test and cast for object pointers: `if (auto s = base::as<String>(obj))`.
template <class T>
std::shared_ptr<T> as(const ObjectPtr& object) {
    return std::dynamic_pointer_cast<T>(object);
}
template <class T>
std::shared_ptr<const T> as(const ConstObjectPtr& object) {
    return std::dynamic_pointer_cast<const T>(object);
}
template <class T>
bool is(const Object* object) {
    return dynamic_cast<const T*>(object) != nullptr;
}
template <class T>
bool is(const ConstObjectPtr& object) {
    return is<T>(object.get());
}

// Hash functor and equality for unordered containers keyed by objects.
struct ObjectHash {
    std::size_t operator()(const ConstObjectPtr& object) const { return object ? object->hash() : 0; }
};
struct ObjectEqual {
    bool operator()(const ConstObjectPtr& a, const ConstObjectPtr& b) const { return isEqual(a, b); }
};

} // namespace base
