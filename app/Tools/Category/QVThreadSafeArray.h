#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/base/IndexSet.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Selector.h"

namespace base {
class URL;
}

// A mutable array that any number of threads may use at once. It is a real
// base::MutableArray: code that takes an array sees its primitives, each of
// them run under the array's own lock. Called through this class, every
// operation below is one locked step (a count and a read, or a read and a
// removal, cannot be split by another thread).
//
// Comparators, enumeration bodies and element comparisons run with the lock
// held; keep them short. The lock is re-entrant, so such a callback may read
// the same array on the same thread. A range-for over the array walks a
// snapshot taken as the loop starts.
class QVThreadSafeArray : public base::MutableArray {
    QV_CLASS(QVThreadSafeArray, base::MutableArray)

    static std::shared_ptr<QVThreadSafeArray> make(std::vector<base::ObjectPtr> objects = {});
    static std::shared_ptr<QVThreadSafeArray> make(std::initializer_list<base::ObjectPtr> objects);
    static std::shared_ptr<QVThreadSafeArray> withCapacity(std::size_t capacity);
    // A shallow copy of `array`'s elements.
    static std::shared_ptr<QVThreadSafeArray> withArray(const base::Array& array);
    // The array stored in a property list file; null when the file is missing,
    // unreadable or holds something else.
    static std::shared_ptr<QVThreadSafeArray> withContentsOfFile(const std::filesystem::path& path);
    // The same for a file URL; null for any other URL (nothing is downloaded).
    static std::shared_ptr<QVThreadSafeArray> withContentsOfURL(const base::URL& url);

    // Prefer make(); public for std::make_shared.
    explicit QVThreadSafeArray(std::vector<base::ObjectPtr> objects = {});

    // Primitives.
    std::size_t count() const override;
    base::ObjectPtr objectAtIndex(std::size_t index) const override;
    void addObject(base::ObjectPtr object) override;
    void insertObject(base::ObjectPtr object, std::size_t index) override;
    void removeObjectAtIndex(std::size_t index) override;
    void replaceObjectAtIndex(std::size_t index, base::ObjectPtr object) override;

    // Reading.
    base::ObjectPtr firstObject() const;
    base::ObjectPtr lastObject() const;
    std::size_t indexOfObject(const base::Object& object) const;
    std::size_t indexOfObjectIdenticalTo(const base::Object* object) const;
    bool containsObject(const base::Object& object) const;
    std::vector<base::ObjectPtr> objects() const;
    void enumerateObjects(
        const std::function<void(const base::ObjectPtr& object, std::size_t index, bool& stop)>& body) const;
    std::shared_ptr<base::Array> subarrayWithRange(base::Range range) const;
    std::shared_ptr<base::Array> arrayByAddingObject(base::ObjectPtr object) const;
    std::shared_ptr<base::Array> arrayByAddingObjectsFromArray(const base::Array& other) const;
    std::shared_ptr<base::Array> sortedArrayUsingComparator(
        const std::function<bool(const base::ObjectPtr& a, const base::ObjectPtr& b)>& less) const;
    std::shared_ptr<base::String> componentsJoinedByString(std::string_view separator) const;
    std::shared_ptr<base::Array> immutableCopy() const;
    // A new thread-safe array with a lock of its own.
    std::shared_ptr<QVThreadSafeArray> mutableCopy() const;
    // The elements at `indexes`, in index order; null (logged) when an index is past the end.
    std::shared_ptr<base::Array> objectsAtIndexes(const base::IndexSet& indexes) const;
    // The nested description, indented by `level` steps; with a locale (a
    // base::String identifier such as "de_DE"), fractional numbers take its
    // decimal separator. Null describes as description() does.
    std::string descriptionWithLocale(const base::ObjectPtr& locale) const;
    std::string descriptionWithLocale(const base::ObjectPtr& locale, std::size_t level) const;

    // Searching with a test. The test runs under the lock, in index order (or
    // from the end with Reverse); setting `stop` ends the search. Concurrent
    // is taken as a hint and ignored: the tests run one after another.
    using Test = std::function<bool(const base::ObjectPtr& object, std::size_t index, bool& stop)>;
    // kNotFound when no element passes.
    std::size_t indexOfObjectPassingTest(const Test& test) const;
    std::size_t indexOfObjectWithOptions(base::EnumerationOptions options, const Test& test) const;
    // Only the elements at `indexes`; kNotFound (logged) when an index is past the end.
    std::size_t indexOfObjectAtIndexes(const base::IndexSet& indexes, base::EnumerationOptions options,
                                       const Test& test) const;
    base::IndexSet indexesOfObjectsPassingTest(const Test& test) const;
    base::IndexSet indexesOfObjectsWithOptions(base::EnumerationOptions options, const Test& test) const;
    base::IndexSet indexesOfObjectsAtIndexes(const base::IndexSet& indexes, base::EnumerationOptions options,
                                             const Test& test) const;
    // Enumeration with options, and over the elements at `indexes` (nothing,
    // logged, when an index is past the end).
    void enumerateObjectsWithOptions(
        base::EnumerationOptions options,
        const std::function<void(const base::ObjectPtr& object, std::size_t index, bool& stop)>& body) const;
    void enumerateObjectsAtIndexes(
        const base::IndexSet& indexes, base::EnumerationOptions options,
        const std::function<void(const base::ObjectPtr& object, std::size_t index, bool& stop)>& body) const;

    // Selectors sent to the elements through the object runtime, under the
    // lock. A comparator such as "compare:" takes the other element and
    // answers an ordering (below 0: ascending); the sort is stable. When an
    // element does not answer the selector nothing is sorted (logged): the
    // sorted copy keeps the order, the array stays as it was.
    std::shared_ptr<base::Array> sortedArrayUsingSelector(base::Selector comparator) const;
    void sortUsingSelector(base::Selector comparator);
    // Each element, in order, performs `selector` (of no argument, or of one
    // taking `argument`). The elements are those present when the call
    // starts, so a method that changes the array does not upset the walk.
    void makeObjectsPerformSelector(base::Selector selector) const;
    void makeObjectsPerformSelector(base::Selector selector, const base::ObjectPtr& argument) const;

    // Mutation.
    void addObjectsFromArray(const base::Array& other);
    void removeLastObject();
    void removeAllObjects();
    void removeObject(const base::Object& object);
    void removeObjectIdenticalTo(const base::Object* object);
    void removeObjectsInRange(base::Range range);
    void removeObjectsInArray(const base::Array& other);
    void exchangeObjectAtIndex(std::size_t first, std::size_t second);
    void setArray(const base::Array& other);
    void sortUsingComparator(const std::function<bool(const base::ObjectPtr& a, const base::ObjectPtr& b)>& less);
    // Index-set mutation. Each is refused whole (logged) when an index is out
    // of range or the counts differ.
    void removeObjectsAtIndexes(const base::IndexSet& indexes);
    // objects[i] replaces the element at the i-th index.
    void replaceObjectsAtIndexes(const base::IndexSet& indexes, const base::Array& objects);
    // objects[i] lands at the i-th index of the grown array.
    void insertObjectsAtIndexes(const base::Array& objects, const base::IndexSet& indexes);

    // The array helpers (ArrayQVAdd.h), each one locked step.
    base::ObjectPtr randomObject() const;        // null when empty
    base::ObjectPtr objectOrNilAtIndex(std::size_t index) const;
    void removeFirstObject();                    // nothing when empty
    base::ObjectPtr popFirstObject();            // null when empty
    base::ObjectPtr popLastObject();             // null when empty
    void appendObjects(const base::Array& objects);
    void prependObjects(const base::Array& objects);
    // Refused with a warning when `index` is past the end.
    void insertObjectsAtIndex(const base::Array& objects, std::size_t index);
    void reverse();
    void shuffle();

    // Range-for walks a snapshot taken when the loop starts: changes made
    // meanwhile (by any thread, or by the loop body) are not seen, and no
    // element read is ever null. (Through a base::Array reference, iteration
    // is index by index instead.)
    class SnapshotEnd {};
    class SnapshotIterator {
    public:
        explicit SnapshotIterator(std::shared_ptr<const std::vector<base::ObjectPtr>> items)
            : items_(std::move(items)) {}
        const base::ObjectPtr& operator*() const { return (*items_)[index_]; }
        SnapshotIterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(SnapshotEnd) const { return index_ == items_->size(); }

    private:
        std::shared_ptr<const std::vector<base::ObjectPtr>> items_;
        std::size_t index_ = 0;
    };
    SnapshotIterator begin() const;
    SnapshotEnd end() const { return {}; }

    // Equal only to another thread-safe array with equal elements (or to
    // itself); a plain array with the same elements is not equal. Comparing
    // two arrays from two threads in opposite order never deadlocks.
    bool isEqualToArray(const base::Array& other) const;
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    // A mutable, thread-safe copy (not an immutable snapshot): the copy is
    // used where the original was.
    base::ObjectPtr copy() const override;

private:
    // Runs `read` under the lock and returns its result.
    template <class Read>
    auto locked(Read&& read) const {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        return read();
    }

    mutable std::recursive_mutex lock_;
};

using QVThreadSafeArrayPtr = std::shared_ptr<QVThreadSafeArray>;
