#include "platform/base/MutableArray.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace base {

std::shared_ptr<MutableArray> MutableArray::make(std::vector<ObjectPtr> objects) {
    return std::make_shared<MutableArray>(std::move(objects));
}

std::shared_ptr<MutableArray> MutableArray::make(std::initializer_list<ObjectPtr> objects) {
    return std::make_shared<MutableArray>(std::vector<ObjectPtr>(objects));
}

std::shared_ptr<MutableArray> MutableArray::withCapacity(std::size_t capacity) {
    auto array = std::make_shared<MutableArray>();
    array->items_.reserve(capacity);
    return array;
}

void MutableArray::addObject(ObjectPtr object) {
    if (!object) {
        spdlog::warn("MutableArray::addObject: null refused");
        return;
    }
    items_.push_back(std::move(object));
}

void MutableArray::insertObject(ObjectPtr object, std::size_t index) {
    if (!object || index > items_.size()) {
        spdlog::warn("MutableArray::insertObject: {} refused (index {}, count {})", object ? "object" : "null",
                     index, items_.size());
        return;
    }
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
}

void MutableArray::removeObjectAtIndex(std::size_t index) {
    if (index >= items_.size()) {
        spdlog::warn("MutableArray::removeObjectAtIndex: index {} out of range (count {})", index, items_.size());
        return;
    }
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void MutableArray::replaceObjectAtIndex(std::size_t index, ObjectPtr object) {
    if (!object || index >= items_.size()) {
        spdlog::warn("MutableArray::replaceObjectAtIndex: {} refused (index {}, count {})",
                     object ? "object" : "null", index, items_.size());
        return;
    }
    items_[index] = std::move(object);
}

void MutableArray::addObjectsFromArray(const Array& other) {
    // A snapshot first: `other` may be this very array.
    for (ObjectPtr& item : other.objects()) addObject(std::move(item));
}

void MutableArray::removeLastObject() {
    std::size_t n = count();
    if (n) removeObjectAtIndex(n - 1);
}

void MutableArray::removeAllObjects() {
    for (std::size_t n = count(); n > 0; --n) removeObjectAtIndex(n - 1);
}

void MutableArray::removeObject(const Object& object) {
    // `object` may be owned only by this array; hold it while removing.
    ObjectPtr keep = object.self();
    for (std::size_t i = count(); i > 0; --i) {
        ObjectPtr item = objectAtIndex(i - 1);
        if (item && item->isEqual(object)) removeObjectAtIndex(i - 1);
    }
}

void MutableArray::removeObjectIdenticalTo(const Object* object) {
    for (std::size_t i = count(); i > 0; --i) {
        if (objectAtIndex(i - 1).get() == object) removeObjectAtIndex(i - 1);
    }
}

void MutableArray::removeObjectsInRange(Range range) {
    std::size_t n = count();
    std::size_t start = std::min(range.location, n);
    std::size_t end = start + std::min(range.length, n - start);
    for (std::size_t i = end; i > start; --i) removeObjectAtIndex(i - 1);
}

void MutableArray::exchangeObjectAtIndex(std::size_t first, std::size_t second) {
    ObjectPtr a = objectAtIndex(first);
    ObjectPtr b = objectAtIndex(second);
    if (!a || !b) {
        spdlog::warn("MutableArray::exchangeObjectAtIndex: index out of range");
        return;
    }
    replaceObjectAtIndex(first, std::move(b));
    replaceObjectAtIndex(second, std::move(a));
}

void MutableArray::setArray(const Array& other) {
    std::vector<ObjectPtr> items = other.objects();
    removeAllObjects();
    for (ObjectPtr& item : items) addObject(std::move(item));
}

void MutableArray::sortUsingComparator(const std::function<bool(const ObjectPtr&, const ObjectPtr&)>& less) {
    std::vector<ObjectPtr> items = objects();
    std::stable_sort(items.begin(), items.end(), less);
    for (std::size_t i = 0; i < items.size(); ++i) replaceObjectAtIndex(i, std::move(items[i]));
}

ObjectPtr MutableArray::copy() const { return Array::make(objects()); }

} // namespace base
