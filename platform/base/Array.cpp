#include "platform/base/Array.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/base/Describe.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"

namespace base {
namespace {

std::vector<ObjectPtr> withoutNulls(std::vector<ObjectPtr> objects) {
    auto firstNull = std::find(objects.begin(), objects.end(), nullptr);
    if (firstNull != objects.end()) {
        spdlog::warn("Array: null elements dropped (use Null::null() for an explicit null)");
        objects.erase(std::remove(firstNull, objects.end(), nullptr), objects.end());
    }
    return objects;
}

} // namespace

Array::Array(std::vector<ObjectPtr> objects) : items_(withoutNulls(std::move(objects))) {}

std::shared_ptr<Array> Array::make(std::vector<ObjectPtr> objects) { return std::make_shared<Array>(std::move(objects)); }

std::shared_ptr<Array> Array::make(std::initializer_list<ObjectPtr> objects) {
    return std::make_shared<Array>(std::vector<ObjectPtr>(objects));
}

std::size_t Array::count() const { return items_.size(); }

ObjectPtr Array::objectAtIndex(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }

ObjectPtr Array::firstObject() const { return objectAtIndex(0); }

ObjectPtr Array::lastObject() const {
    std::size_t n = count();
    return n ? objectAtIndex(n - 1) : nullptr;
}

std::size_t Array::indexOfObject(const Object& object) const {
    std::size_t n = count();
    for (std::size_t i = 0; i < n; ++i) {
        ObjectPtr item = objectAtIndex(i);
        if (item && item->isEqual(object)) return i;
    }
    return kNotFound;
}

std::size_t Array::indexOfObjectIdenticalTo(const Object* object) const {
    std::size_t n = count();
    for (std::size_t i = 0; i < n; ++i) {
        if (objectAtIndex(i).get() == object) return i;
    }
    return kNotFound;
}

std::vector<ObjectPtr> Array::objects() const {
    std::vector<ObjectPtr> out;
    std::size_t n = count();
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (ObjectPtr item = objectAtIndex(i)) out.push_back(std::move(item));
    }
    return out;
}

void Array::enumerateObjects(const std::function<void(const ObjectPtr&, std::size_t, bool&)>& body) const {
    bool stop = false;
    for (std::size_t i = 0; i < count() && !stop; ++i) {
        ObjectPtr item = objectAtIndex(i);
        if (item) body(item, i, stop);
    }
}

std::shared_ptr<Array> Array::subarrayWithRange(Range range) const {
    std::size_t n = count();
    std::size_t start = std::min(range.location, n);
    std::size_t end = start + std::min(range.length, n - start);
    std::vector<ObjectPtr> out;
    out.reserve(end - start);
    for (std::size_t i = start; i < end; ++i) out.push_back(objectAtIndex(i));
    return make(std::move(out));
}

std::shared_ptr<Array> Array::arrayByAddingObject(ObjectPtr object) const {
    std::vector<ObjectPtr> out = objects();
    out.push_back(std::move(object));
    return make(std::move(out));
}

std::shared_ptr<Array> Array::arrayByAddingObjectsFromArray(const Array& other) const {
    std::vector<ObjectPtr> out = objects();
    std::vector<ObjectPtr> more = other.objects();
    out.insert(out.end(), more.begin(), more.end());
    return make(std::move(out));
}

std::shared_ptr<Array> Array::sortedArrayUsingComparator(
    const std::function<bool(const ObjectPtr&, const ObjectPtr&)>& less) const {
    std::vector<ObjectPtr> out = objects();
    std::stable_sort(out.begin(), out.end(), less);
    return make(std::move(out));
}

std::shared_ptr<String> Array::componentsJoinedByString(std::string_view separator) const {
    std::string out;
    std::size_t n = count();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) out += separator;
        ObjectPtr item = objectAtIndex(i);
        out += describe(item);
    }
    return String::make(out);
}

bool Array::isEqualToArray(const Array& other) const {
    if (this == &other) return true;
    std::size_t n = count();
    if (n != other.count()) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!base::isEqual(objectAtIndex(i), other.objectAtIndex(i))) return false;
    }
    return true;
}

std::shared_ptr<Array> Array::immutableCopy() const {
    if (auto me = std::dynamic_pointer_cast<Array>(copy())) return me;
    return make(objects());
}

std::shared_ptr<MutableArray> Array::mutableCopy() const { return MutableArray::make(objects()); }

bool Array::isEqual(const Object& other) const {
    auto array = dynamic_cast<const Array*>(&other);
    return array && isEqualToArray(*array);
}

std::size_t Array::hash() const {
    // The count and the first few elements: cheap, and equal arrays agree.
    std::size_t n = count();
    std::size_t value = n;
    for (std::size_t i = 0; i < std::min<std::size_t>(n, 3); ++i) {
        ObjectPtr item = objectAtIndex(i);
        value = value * 31 + (item ? item->hash() : 0);
    }
    return value;
}

std::string Array::description() const {
    std::string out;
    detail::describeInto(out, this, 0);
    return out;
}

ObjectPtr Array::copy() const {
    if (auto me = self()) return me;
    return make(objects());
}

} // namespace base
