#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Range.h"

namespace base {

class MutableArray;
class String;

// An ordered list of objects. Never holds a null pointer (use Null::null()):
// nulls handed in are dropped with a warning.
//
// count() and objectAtIndex() are the primitives; every other read goes
// through them, so a subclass that overrides them (for instance to add a
// lock) is honoured everywhere.
class Array : public Object {
    QV_CLASS_NAMED(Array, "NSArray", Object)

    static std::shared_ptr<Array> make(std::vector<ObjectPtr> objects = {});
    static std::shared_ptr<Array> make(std::initializer_list<ObjectPtr> objects);

    Array() = default;
    explicit Array(std::vector<ObjectPtr> objects);

    // Primitives.
    virtual std::size_t count() const;
    // Null when out of range.
    virtual ObjectPtr objectAtIndex(std::size_t index) const;

    bool empty() const { return count() == 0; }
    ObjectPtr operator[](std::size_t index) const { return objectAtIndex(index); }
    ObjectPtr firstObject() const;
    ObjectPtr lastObject() const;
    // Index of the first element equal to `object`, or kNotFound.
    std::size_t indexOfObject(const Object& object) const;
    std::size_t indexOfObjectIdenticalTo(const Object* object) const;
    bool containsObject(const Object& object) const { return indexOfObject(object) != kNotFound; }

    // A snapshot of the elements.
    std::vector<ObjectPtr> objects() const;
    // Calls `body` for each element in order until it sets `stop`.
    void enumerateObjects(const std::function<void(const ObjectPtr& object, std::size_t index, bool& stop)>& body) const;

    std::shared_ptr<Array> subarrayWithRange(Range range) const; // clamped
    std::shared_ptr<Array> arrayByAddingObject(ObjectPtr object) const;
    std::shared_ptr<Array> arrayByAddingObjectsFromArray(const Array& other) const;
    // `less` is a strict weak ordering; the sort is stable.
    std::shared_ptr<Array> sortedArrayUsingComparator(
        const std::function<bool(const ObjectPtr& a, const ObjectPtr& b)>& less) const;
    // Descriptions joined (strings as themselves).
    std::shared_ptr<String> componentsJoinedByString(std::string_view separator) const;

    bool isEqualToArray(const Array& other) const;

    std::shared_ptr<Array> immutableCopy() const;
    std::shared_ptr<MutableArray> mutableCopy() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    ValueKind valueKind() const override { return ValueKind::Array; }
    ObjectPtr copy() const override;

    // Index-based iteration through the primitives: `for (auto& item : *array)`.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ObjectPtr;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ObjectPtr;

        Iterator(const Array* array, std::size_t index) : array_(array), index_(index) {}
        ObjectPtr operator*() const { return array_->objectAtIndex(index_); }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++index_;
            return old;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const Array* array_;
        std::size_t index_;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, count()}; }

protected:
    std::vector<ObjectPtr> items_;
};

using ArrayPtr = std::shared_ptr<Array>;

} // namespace base
