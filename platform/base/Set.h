#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/OrderedTable.h"

namespace base {

class MutableSet;
class Array;

// Distinct objects compared by value; iteration follows insertion order.
// count(), member() and enumerateObjects() are the primitives.
class Set : public Object {
    QV_CLASS_NAMED(Set, "NSSet", Object)

    using Enumerator = std::function<void(const ObjectPtr& object, bool& stop)>;

    static std::shared_ptr<Set> make(std::vector<ObjectPtr> objects = {});
    static std::shared_ptr<Set> make(std::initializer_list<ObjectPtr> objects);
    static std::shared_ptr<Set> fromArray(const Array& array);

    Set() = default;

    // Primitives.
    virtual std::size_t count() const;
    // The stored object equal to `object`, or null.
    virtual ObjectPtr member(const Object& object) const;
    virtual void enumerateObjects(const Enumerator& body) const;

    bool empty() const { return count() == 0; }
    bool containsObject(const Object& object) const { return member(object) != nullptr; }
    ObjectPtr anyObject() const;
    std::vector<ObjectPtr> allObjects() const;
    bool isSubsetOfSet(const Set& other) const;
    bool intersectsSet(const Set& other) const;
    bool isEqualToSet(const Set& other) const;
    std::shared_ptr<Set> setByAddingObject(ObjectPtr object) const;

    std::shared_ptr<Set> immutableCopy() const;
    std::shared_ptr<MutableSet> mutableCopy() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    ValueKind valueKind() const override { return ValueKind::Set; }
    ObjectPtr copy() const override;

protected:
    detail::OrderedTable table_;
};

using SetPtr = std::shared_ptr<Set>;

} // namespace base
