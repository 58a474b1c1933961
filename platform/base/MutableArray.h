#pragma once

#include <functional>
#include <memory>

#include "platform/base/Array.h"

namespace base {

// An editable array. The primitives are count, objectAtIndex, addObject,
// insertObject, removeObjectAtIndex and replaceObjectAtIndex; every
// convenience below is built on them, so a subclass overriding the primitives
// (a locked array, an observed one) sees every change.
class MutableArray : public Array {
    QV_CLASS_NAMED(MutableArray, "NSMutableArray", Array)

    static std::shared_ptr<MutableArray> make(std::vector<ObjectPtr> objects = {});
    static std::shared_ptr<MutableArray> make(std::initializer_list<ObjectPtr> objects);
    static std::shared_ptr<MutableArray> withCapacity(std::size_t capacity);

    using Array::Array;

    // Primitives. Null objects and out-of-range indexes are refused with a warning.
    virtual void addObject(ObjectPtr object);
    virtual void insertObject(ObjectPtr object, std::size_t index);
    virtual void removeObjectAtIndex(std::size_t index);
    virtual void replaceObjectAtIndex(std::size_t index, ObjectPtr object);

    void addObjectsFromArray(const Array& other);
    void removeLastObject();
    void removeAllObjects();
    // Removes every element equal to `object`.
    void removeObject(const Object& object);
    void removeObjectIdenticalTo(const Object* object);
    void removeObjectsInRange(Range range); // clamped
    void exchangeObjectAtIndex(std::size_t first, std::size_t second);
    void setArray(const Array& other);
    // `less` is a strict weak ordering; the sort is stable.
    void sortUsingComparator(const std::function<bool(const ObjectPtr& a, const ObjectPtr& b)>& less);

    ObjectPtr copy() const override;
};

using MutableArrayPtr = std::shared_ptr<MutableArray>;

} // namespace base
