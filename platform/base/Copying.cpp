#include "platform/base/Copying.h"

#include "platform/base/MutableArray.h"
#include "platform/base/MutableData.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/MutableSet.h"
#include "platform/base/MutableString.h"

namespace base {
namespace {

// Containers nested deeper than this are shared rather than copied, so a
// pathological structure cannot exhaust the stack.
constexpr int kMaxDepth = 1000;

ObjectPtr copyValue(const ObjectPtr& object, bool makeMutable, bool mutableLeaves, int depth) {
    if (!object) return nullptr;
    if (depth > kMaxDepth) return object->copy();
    if (auto array = dynamic_cast<const Array*>(object.get())) {
        std::vector<ObjectPtr> items;
        items.reserve(array->count());
        for (const ObjectPtr& item : *array) items.push_back(copyValue(item, makeMutable, mutableLeaves, depth + 1));
        if (makeMutable) return MutableArray::make(std::move(items));
        return Array::make(std::move(items));
    }
    if (auto dictionary = dynamic_cast<const Dictionary*>(object.get())) {
        std::vector<Dictionary::Entry> entries;
        entries.reserve(dictionary->count());
        dictionary->enumerateKeysAndObjects([&](const ObjectPtr& key, const ObjectPtr& value, bool&) {
            entries.emplace_back(key, copyValue(value, makeMutable, mutableLeaves, depth + 1));
        });
        if (makeMutable) {
            auto copy = MutableDictionary::withCapacity(entries.size());
            for (auto& [key, value] : entries) copy->setObjectForKey(std::move(value), key);
            return copy;
        }
        return Dictionary::make(std::move(entries));
    }
    if (auto set = dynamic_cast<const Set*>(object.get())) {
        std::vector<ObjectPtr> items;
        items.reserve(set->count());
        set->enumerateObjects(
            [&](const ObjectPtr& item, bool&) { items.push_back(copyValue(item, makeMutable, mutableLeaves, depth + 1)); });
        if (makeMutable) return MutableSet::make(std::move(items));
        return Set::make(std::move(items));
    }
    if (mutableLeaves) {
        if (auto string = dynamic_cast<const String*>(object.get())) return string->mutableCopy();
        if (auto data = dynamic_cast<const Data*>(object.get())) return data->mutableCopy();
    }
    ObjectPtr copy = object->copy();
    return copy ? copy : object;
}

} // namespace

ObjectPtr deepCopy(const ObjectPtr& object) { return copyValue(object, false, false, 0); }

ObjectPtr deepMutableCopy(const ObjectPtr& object, bool mutableLeaves) {
    return copyValue(object, true, mutableLeaves, 0);
}

} // namespace base
