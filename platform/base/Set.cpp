#include "platform/base/Set.h"

#include <spdlog/spdlog.h>

#include "platform/base/Array.h"
#include "platform/base/Describe.h"
#include "platform/base/MutableSet.h"

namespace base {

std::shared_ptr<Set> Set::make(std::vector<ObjectPtr> objects) {
    auto set = std::make_shared<Set>();
    set->table_.reserve(objects.size());
    for (ObjectPtr& object : objects) {
        if (!object) {
            spdlog::warn("Set: null element dropped");
            continue;
        }
        std::size_t hash = object->hash();
        if (!set->table_.find(*object, hash)) set->table_.assign(std::move(object), hash, nullptr);
    }
    return set;
}

std::shared_ptr<Set> Set::make(std::initializer_list<ObjectPtr> objects) { return make(std::vector<ObjectPtr>(objects)); }

std::shared_ptr<Set> Set::fromArray(const Array& array) { return make(array.objects()); }

std::size_t Set::count() const { return table_.size(); }

ObjectPtr Set::member(const Object& object) const {
    const auto* entry = table_.find(object, object.hash());
    return entry ? entry->key : nullptr;
}

void Set::enumerateObjects(const Enumerator& body) const {
    bool stop = false;
    table_.forEach([&](const detail::OrderedTable::Entry& entry) {
        body(entry.key, stop);
        return !stop;
    });
}

ObjectPtr Set::anyObject() const {
    ObjectPtr found;
    enumerateObjects([&](const ObjectPtr& object, bool& stop) {
        found = object;
        stop = true;
    });
    return found;
}

std::vector<ObjectPtr> Set::allObjects() const {
    std::vector<ObjectPtr> out;
    out.reserve(count());
    enumerateObjects([&](const ObjectPtr& object, bool&) { out.push_back(object); });
    return out;
}

bool Set::isSubsetOfSet(const Set& other) const {
    bool subset = true;
    enumerateObjects([&](const ObjectPtr& object, bool& stop) {
        if (!other.containsObject(*object)) {
            subset = false;
            stop = true;
        }
    });
    return subset;
}

bool Set::intersectsSet(const Set& other) const {
    bool intersects = false;
    enumerateObjects([&](const ObjectPtr& object, bool& stop) {
        if (other.containsObject(*object)) {
            intersects = true;
            stop = true;
        }
    });
    return intersects;
}

bool Set::isEqualToSet(const Set& other) const {
    return this == &other || (count() == other.count() && isSubsetOfSet(other));
}

std::shared_ptr<Set> Set::setByAddingObject(ObjectPtr object) const {
    std::vector<ObjectPtr> objects = allObjects();
    objects.push_back(std::move(object));
    return make(std::move(objects));
}

std::shared_ptr<Set> Set::immutableCopy() const {
    if (auto me = std::dynamic_pointer_cast<Set>(copy())) return me;
    return make(allObjects());
}

std::shared_ptr<MutableSet> Set::mutableCopy() const { return MutableSet::make(allObjects()); }

bool Set::isEqual(const Object& other) const {
    auto set = dynamic_cast<const Set*>(&other);
    return set && isEqualToSet(*set);
}

std::size_t Set::hash() const {
    std::size_t value = count();
    enumerateObjects([&](const ObjectPtr& object, bool&) { value += object->hash(); });
    return value;
}

std::string Set::description() const {
    std::string out;
    detail::describeInto(out, this, 0);
    return out;
}

ObjectPtr Set::copy() const {
    if (auto me = self()) return me;
    return make(allObjects());
}

std::shared_ptr<MutableSet> MutableSet::make(std::vector<ObjectPtr> objects) {
    auto set = std::make_shared<MutableSet>();
    for (ObjectPtr& object : objects) set->addObject(std::move(object));
    return set;
}

std::shared_ptr<MutableSet> MutableSet::make(std::initializer_list<ObjectPtr> objects) {
    return make(std::vector<ObjectPtr>(objects));
}

void MutableSet::addObject(ObjectPtr object) {
    if (!object) {
        spdlog::warn("MutableSet::addObject: null refused");
        return;
    }
    std::size_t hash = object->hash();
    if (!table_.find(*object, hash)) table_.assign(std::move(object), hash, nullptr);
}

void MutableSet::removeObject(const Object& object) { table_.erase(object, object.hash()); }

void MutableSet::addObjectsFromArray(const Array& array) {
    for (ObjectPtr& object : array.objects()) addObject(std::move(object));
}

void MutableSet::unionSet(const Set& other) {
    for (ObjectPtr& object : other.allObjects()) addObject(std::move(object));
}

void MutableSet::minusSet(const Set& other) {
    for (const ObjectPtr& object : other.allObjects()) removeObject(*object);
}

void MutableSet::intersectSet(const Set& other) {
    for (const ObjectPtr& object : allObjects()) {
        if (!other.containsObject(*object)) removeObject(*object);
    }
}

void MutableSet::removeAllObjects() {
    for (const ObjectPtr& object : allObjects()) removeObject(*object);
}

void MutableSet::setSet(const Set& other) {
    std::vector<ObjectPtr> objects = other.allObjects();
    removeAllObjects();
    for (ObjectPtr& object : objects) addObject(std::move(object));
}

ObjectPtr MutableSet::copy() const { return Set::make(allObjects()); }

} // namespace base
