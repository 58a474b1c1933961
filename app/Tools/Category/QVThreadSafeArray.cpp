#include "app/Tools/Category/QVThreadSafeArray.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "app/Tools/Category/ArrayQVAdd.h"
#include "app/Tools/Category/LocaleDescription.h"
#include "app/Tools/Category/SelectorOrdering.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/PropertyList.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;
using Body = std::function<void(const base::ObjectPtr&, std::size_t, bool&)>;

// Calls `visit` for the elements at `indexes` (every index when null), in
// order or from the end, until it sets `stop`. The element is read afresh at
// each step, so a callback that changes the array on this thread (the lock
// is re-entrant) cannot leave the walk on a stale element.
template <class Visit>
void walk(const std::vector<base::ObjectPtr>& items, const base::IndexSet* indexes, base::EnumerationOptions options,
          Visit&& visit) {
    const bool reverse = base::hasOption(options, base::EnumerationOptions::Reverse);
    const std::size_t total = indexes ? indexes->count() : items.size();
    bool stop = false;
    for (std::size_t step = 0; step < total && !stop; ++step) {
        std::size_t position = reverse ? total - 1 - step : step;
        std::size_t index = indexes ? indexes->indexes()[position] : position;
        if (index >= items.size()) continue;
        base::ObjectPtr item = items[index];
        visit(item, index, stop);
    }
}

bool indexesFit(const base::IndexSet& indexes, std::size_t count, std::string_view caller) {
    if (indexes.fitsIn(count)) return true;
    spdlog::warn("{}: index {} beyond the count {}", caller, indexes.lastIndex(), count);
    return false;
}

} // namespace

QV_REGISTER_CLASS(QVThreadSafeArray)

QVThreadSafeArray::QVThreadSafeArray(std::vector<base::ObjectPtr> objects) : MutableArray(std::move(objects)) {}

std::shared_ptr<QVThreadSafeArray> QVThreadSafeArray::make(std::vector<base::ObjectPtr> objects) {
    return std::make_shared<QVThreadSafeArray>(std::move(objects));
}

std::shared_ptr<QVThreadSafeArray> QVThreadSafeArray::make(std::initializer_list<base::ObjectPtr> objects) {
    return std::make_shared<QVThreadSafeArray>(std::vector<base::ObjectPtr>(objects));
}

std::shared_ptr<QVThreadSafeArray> QVThreadSafeArray::withCapacity(std::size_t capacity) {
    auto array = std::make_shared<QVThreadSafeArray>();
    array->items_.reserve(capacity);
    return array;
}

std::shared_ptr<QVThreadSafeArray> QVThreadSafeArray::withArray(const base::Array& array) {
    return make(array.objects());
}

std::shared_ptr<QVThreadSafeArray> QVThreadSafeArray::withContentsOfFile(const std::filesystem::path& path) {
    auto contents = base::PropertyList::readFile(path);
    if (!contents.ok()) return nullptr;
    auto array = base::as<base::Array>(contents.value());
    return array ? withArray(*array) : nullptr;
}

std::shared_ptr<QVThreadSafeArray> QVThreadSafeArray::withContentsOfURL(const base::URL& url) {
    if (!url.isFileURL()) {
        spdlog::warn("QVThreadSafeArray: only file URLs can be read, not {} addresses", url.scheme());
        return nullptr;
    }
    return withContentsOfFile(url.decodedPath());
}

std::size_t QVThreadSafeArray::count() const {
    return locked([&] { return MutableArray::count(); });
}

base::ObjectPtr QVThreadSafeArray::objectAtIndex(std::size_t index) const {
    return locked([&] { return MutableArray::objectAtIndex(index); });
}

void QVThreadSafeArray::addObject(base::ObjectPtr object) {
    Lock hold(lock_);
    MutableArray::addObject(std::move(object));
}

void QVThreadSafeArray::insertObject(base::ObjectPtr object, std::size_t index) {
    Lock hold(lock_);
    MutableArray::insertObject(std::move(object), index);
}

void QVThreadSafeArray::removeObjectAtIndex(std::size_t index) {
    Lock hold(lock_);
    MutableArray::removeObjectAtIndex(index);
}

void QVThreadSafeArray::replaceObjectAtIndex(std::size_t index, base::ObjectPtr object) {
    Lock hold(lock_);
    MutableArray::replaceObjectAtIndex(index, std::move(object));
}

base::ObjectPtr QVThreadSafeArray::firstObject() const {
    return locked([&] { return MutableArray::firstObject(); });
}

base::ObjectPtr QVThreadSafeArray::lastObject() const {
    return locked([&] { return MutableArray::lastObject(); });
}

std::size_t QVThreadSafeArray::indexOfObject(const base::Object& object) const {
    return locked([&] { return MutableArray::indexOfObject(object); });
}

std::size_t QVThreadSafeArray::indexOfObjectIdenticalTo(const base::Object* object) const {
    return locked([&] { return MutableArray::indexOfObjectIdenticalTo(object); });
}

bool QVThreadSafeArray::containsObject(const base::Object& object) const {
    return locked([&] { return MutableArray::containsObject(object); });
}

std::vector<base::ObjectPtr> QVThreadSafeArray::objects() const {
    return locked([&] { return MutableArray::objects(); });
}

void QVThreadSafeArray::enumerateObjects(
    const std::function<void(const base::ObjectPtr&, std::size_t, bool&)>& body) const {
    Lock hold(lock_);
    MutableArray::enumerateObjects(body);
}

std::shared_ptr<base::Array> QVThreadSafeArray::subarrayWithRange(base::Range range) const {
    return locked([&] { return MutableArray::subarrayWithRange(range); });
}

std::shared_ptr<base::Array> QVThreadSafeArray::arrayByAddingObject(base::ObjectPtr object) const {
    return locked([&] { return MutableArray::arrayByAddingObject(std::move(object)); });
}

std::shared_ptr<base::Array> QVThreadSafeArray::arrayByAddingObjectsFromArray(const base::Array& other) const {
    // Other's elements are read before this lock is taken, so two arrays
    // adding each other from two threads cannot wait on each other.
    std::vector<base::ObjectPtr> tail = other.objects();
    std::vector<base::ObjectPtr> all = objects();
    all.insert(all.end(), tail.begin(), tail.end());
    return base::Array::make(std::move(all));
}

std::shared_ptr<base::Array> QVThreadSafeArray::sortedArrayUsingComparator(
    const std::function<bool(const base::ObjectPtr&, const base::ObjectPtr&)>& less) const {
    return locked([&] { return MutableArray::sortedArrayUsingComparator(less); });
}

std::shared_ptr<base::String> QVThreadSafeArray::componentsJoinedByString(std::string_view separator) const {
    return locked([&] { return MutableArray::componentsJoinedByString(separator); });
}

std::shared_ptr<base::Array> QVThreadSafeArray::immutableCopy() const { return base::Array::make(objects()); }

std::shared_ptr<QVThreadSafeArray> QVThreadSafeArray::mutableCopy() const { return make(objects()); }

std::shared_ptr<base::Array> QVThreadSafeArray::objectsAtIndexes(const base::IndexSet& indexes) const {
    Lock hold(lock_);
    if (!indexesFit(indexes, items_.size(), "objectsAtIndexes")) return nullptr;
    std::vector<base::ObjectPtr> picked;
    picked.reserve(indexes.count());
    for (std::size_t index : indexes) picked.push_back(items_[index]);
    return base::Array::make(std::move(picked));
}

std::string QVThreadSafeArray::descriptionWithLocale(const base::ObjectPtr& locale) const {
    return descriptionWithLocale(locale, 0);
}

std::string QVThreadSafeArray::descriptionWithLocale(const base::ObjectPtr& locale, std::size_t level) const {
    Lock hold(lock_);
    return describeWithLocale(*this, locale, level);
}

std::size_t QVThreadSafeArray::indexOfObjectPassingTest(const Test& test) const {
    return indexOfObjectWithOptions(base::EnumerationOptions::None, test);
}

std::size_t QVThreadSafeArray::indexOfObjectWithOptions(base::EnumerationOptions options, const Test& test) const {
    Lock hold(lock_);
    std::size_t found = base::kNotFound;
    walk(items_, nullptr, options, [&](const base::ObjectPtr& item, std::size_t index, bool& stop) {
        if (test(item, index, stop)) found = index, stop = true;
    });
    return found;
}

std::size_t QVThreadSafeArray::indexOfObjectAtIndexes(const base::IndexSet& indexes, base::EnumerationOptions options,
                                                      const Test& test) const {
    Lock hold(lock_);
    if (!indexesFit(indexes, items_.size(), "indexOfObjectAtIndexes")) return base::kNotFound;
    std::size_t found = base::kNotFound;
    walk(items_, &indexes, options, [&](const base::ObjectPtr& item, std::size_t index, bool& stop) {
        if (test(item, index, stop)) found = index, stop = true;
    });
    return found;
}

base::IndexSet QVThreadSafeArray::indexesOfObjectsPassingTest(const Test& test) const {
    return indexesOfObjectsWithOptions(base::EnumerationOptions::None, test);
}

base::IndexSet QVThreadSafeArray::indexesOfObjectsWithOptions(base::EnumerationOptions options,
                                                              const Test& test) const {
    Lock hold(lock_);
    base::IndexSet passed;
    walk(items_, nullptr, options, [&](const base::ObjectPtr& item, std::size_t index, bool& stop) {
        if (test(item, index, stop)) passed.addIndex(index);
    });
    return passed;
}

base::IndexSet QVThreadSafeArray::indexesOfObjectsAtIndexes(const base::IndexSet& indexes,
                                                            base::EnumerationOptions options,
                                                            const Test& test) const {
    Lock hold(lock_);
    base::IndexSet passed;
    if (!indexesFit(indexes, items_.size(), "indexesOfObjectsAtIndexes")) return passed;
    walk(items_, &indexes, options, [&](const base::ObjectPtr& item, std::size_t index, bool& stop) {
        if (test(item, index, stop)) passed.addIndex(index);
    });
    return passed;
}

void QVThreadSafeArray::enumerateObjectsWithOptions(base::EnumerationOptions options, const Body& body) const {
    Lock hold(lock_);
    walk(items_, nullptr, options, body);
}

void QVThreadSafeArray::enumerateObjectsAtIndexes(const base::IndexSet& indexes, base::EnumerationOptions options,
                                                  const Body& body) const {
    Lock hold(lock_);
    if (!indexesFit(indexes, items_.size(), "enumerateObjectsAtIndexes")) return;
    walk(items_, &indexes, options, body);
}

std::shared_ptr<base::Array> QVThreadSafeArray::sortedArrayUsingSelector(base::Selector comparator) const {
    Lock hold(lock_);
    std::vector<base::ObjectPtr> sorted = items_;
    SelectorOrdering ordering(comparator, "sortedArrayUsingSelector");
    if (ordering.acceptsAll(sorted)) {
        std::stable_sort(sorted.begin(), sorted.end(), std::cref(ordering));
        ordering.reportFailures();
    }
    return base::Array::make(std::move(sorted));
}

void QVThreadSafeArray::sortUsingSelector(base::Selector comparator) {
    Lock hold(lock_);
    // Sorted aside and put back whole, so a comparison that reads this array
    // (on this thread) sees it as it was.
    std::vector<base::ObjectPtr> sorted = items_;
    SelectorOrdering ordering(comparator, "sortUsingSelector");
    if (!ordering.acceptsAll(sorted)) return;
    std::stable_sort(sorted.begin(), sorted.end(), std::cref(ordering));
    ordering.reportFailures();
    items_ = std::move(sorted);
}

void QVThreadSafeArray::makeObjectsPerformSelector(base::Selector selector) const {
    Lock hold(lock_);
    std::vector<base::ObjectPtr> present = items_;
    performSelectorOnEach(present, selector, nullptr, "makeObjectsPerformSelector");
}

void QVThreadSafeArray::makeObjectsPerformSelector(base::Selector selector, const base::ObjectPtr& argument) const {
    Lock hold(lock_);
    std::vector<base::ObjectPtr> present = items_;
    performSelectorOnEach(present, selector, &argument, "makeObjectsPerformSelectorWithObject");
}

void QVThreadSafeArray::addObjectsFromArray(const base::Array& other) {
    std::vector<base::ObjectPtr> more = other.objects();
    Lock hold(lock_);
    for (base::ObjectPtr& object : more) MutableArray::addObject(std::move(object));
}

void QVThreadSafeArray::removeLastObject() {
    Lock hold(lock_);
    MutableArray::removeLastObject();
}

void QVThreadSafeArray::removeAllObjects() {
    Lock hold(lock_);
    items_.clear();
}

void QVThreadSafeArray::removeObject(const base::Object& object) {
    Lock hold(lock_);
    MutableArray::removeObject(object);
}

void QVThreadSafeArray::removeObjectIdenticalTo(const base::Object* object) {
    Lock hold(lock_);
    MutableArray::removeObjectIdenticalTo(object);
}

void QVThreadSafeArray::removeObjectsInRange(base::Range range) {
    Lock hold(lock_);
    MutableArray::removeObjectsInRange(range);
}

void QVThreadSafeArray::removeObjectsInArray(const base::Array& other) {
    std::vector<base::ObjectPtr> unwanted = other.objects();
    Lock hold(lock_);
    for (const base::ObjectPtr& object : unwanted) MutableArray::removeObject(*object);
}

void QVThreadSafeArray::exchangeObjectAtIndex(std::size_t first, std::size_t second) {
    Lock hold(lock_);
    MutableArray::exchangeObjectAtIndex(first, second);
}

void QVThreadSafeArray::setArray(const base::Array& other) {
    std::vector<base::ObjectPtr> replacement = other.objects();
    Lock hold(lock_);
    items_.clear();
    for (base::ObjectPtr& object : replacement) MutableArray::addObject(std::move(object));
}

void QVThreadSafeArray::sortUsingComparator(
    const std::function<bool(const base::ObjectPtr&, const base::ObjectPtr&)>& less) {
    Lock hold(lock_);
    MutableArray::sortUsingComparator(less);
}

void QVThreadSafeArray::removeObjectsAtIndexes(const base::IndexSet& indexes) {
    Lock hold(lock_);
    if (!indexesFit(indexes, items_.size(), "removeObjectsAtIndexes")) return;
    // From the end, so the indexes still to go keep their places.
    for (auto index = indexes.indexes().rbegin(); index != indexes.indexes().rend(); ++index)
        items_.erase(items_.begin() + std::ptrdiff_t(*index));
}

void QVThreadSafeArray::replaceObjectsAtIndexes(const base::IndexSet& indexes, const base::Array& objects) {
    std::vector<base::ObjectPtr> replacements = objects.objects();
    Lock hold(lock_);
    if (replacements.size() != indexes.count()) {
        spdlog::warn("replaceObjectsAtIndexes: {} objects for {} indexes", replacements.size(), indexes.count());
        return;
    }
    if (!indexesFit(indexes, items_.size(), "replaceObjectsAtIndexes")) return;
    std::size_t next = 0;
    for (std::size_t index : indexes) items_[index] = std::move(replacements[next++]);
}

void QVThreadSafeArray::insertObjectsAtIndexes(const base::Array& objects, const base::IndexSet& indexes) {
    std::vector<base::ObjectPtr> additions = objects.objects();
    Lock hold(lock_);
    if (additions.size() != indexes.count()) {
        spdlog::warn("insertObjectsAtIndexes: {} objects for {} indexes", additions.size(), indexes.count());
        return;
    }
    // The indexes name places in the grown array: in ascending order, the
    // k-th may be at most the count before it plus k (no gap is left).
    const std::size_t before = items_.size();
    std::size_t k = 0;
    for (std::size_t index : indexes) {
        if (index > before + k++) {
            spdlog::warn("insertObjectsAtIndexes: index {} leaves a gap in {} elements", index, before + additions.size());
            return;
        }
    }
    std::size_t next = 0;
    for (std::size_t index : indexes) items_.insert(items_.begin() + std::ptrdiff_t(index), std::move(additions[next++]));
}

// The queue and stack helpers run the shared array helpers with the lock
// held for the whole call. Arrays handed in are read before the lock is
// taken, so two arrays feeding each other cannot wait on each other.

base::ObjectPtr QVThreadSafeArray::randomObject() const {
    return locked([&] { return ::randomObject(*this); });
}

base::ObjectPtr QVThreadSafeArray::objectOrNilAtIndex(std::size_t index) const {
    return locked([&] { return ::objectOrNilAtIndex(*this, index); });
}

void QVThreadSafeArray::removeFirstObject() {
    Lock hold(lock_);
    ::removeFirstObject(*this);
}

base::ObjectPtr QVThreadSafeArray::popFirstObject() {
    return locked([&] { return ::popFirstObject(*this); });
}

base::ObjectPtr QVThreadSafeArray::popLastObject() {
    return locked([&] { return ::popLastObject(*this); });
}

void QVThreadSafeArray::appendObjects(const base::Array& objects) {
    auto snapshot = base::Array::make(objects.objects());
    Lock hold(lock_);
    ::appendObjects(*this, snapshot.get());
}

void QVThreadSafeArray::prependObjects(const base::Array& objects) {
    auto snapshot = base::Array::make(objects.objects());
    Lock hold(lock_);
    ::prependObjects(*this, snapshot.get());
}

void QVThreadSafeArray::insertObjectsAtIndex(const base::Array& objects, std::size_t index) {
    auto snapshot = base::Array::make(objects.objects());
    Lock hold(lock_);
    ::insertObjects(*this, snapshot.get(), index);
}

void QVThreadSafeArray::reverse() {
    Lock hold(lock_);
    ::reverse(*this);
}

void QVThreadSafeArray::shuffle() {
    Lock hold(lock_);
    ::shuffle(*this);
}

QVThreadSafeArray::SnapshotIterator QVThreadSafeArray::begin() const {
    return SnapshotIterator(std::make_shared<const std::vector<base::ObjectPtr>>(objects()));
}

bool QVThreadSafeArray::isEqualToArray(const base::Array& other) const {
    if (&other == this) return true;
    auto peer = dynamic_cast<const QVThreadSafeArray*>(&other);
    if (!peer) return false;
    // std::scoped_lock takes both locks without a fixed order (it backs off
    // and retries), so a == b and b == a on two threads cannot deadlock.
    std::scoped_lock both(lock_, peer->lock_);
    return MutableArray::isEqualToArray(*peer);
}

bool QVThreadSafeArray::isEqual(const base::Object& other) const {
    auto array = dynamic_cast<const base::Array*>(&other);
    return array && isEqualToArray(*array);
}

std::size_t QVThreadSafeArray::hash() const {
    return locked([&] { return MutableArray::hash(); });
}

std::string QVThreadSafeArray::description() const {
    return locked([&] { return MutableArray::description(); });
}

base::ObjectPtr QVThreadSafeArray::copy() const { return mutableCopy(); }
