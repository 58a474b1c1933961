#include "platform/base/Dictionary.h"

#include <spdlog/spdlog.h>

#include "platform/base/Array.h"
#include "platform/base/Describe.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"

namespace base {

std::shared_ptr<Dictionary> Dictionary::make() { return std::make_shared<Dictionary>(); }

std::shared_ptr<Dictionary> Dictionary::make(std::initializer_list<std::pair<std::string_view, ObjectPtr>> entries) {
    auto dictionary = std::make_shared<Dictionary>();
    dictionary->table_.reserve(entries.size());
    for (const auto& [key, value] : entries) {
        if (!value) {
            spdlog::warn("Dictionary: null value for key \"{}\" dropped", key);
            continue;
        }
        auto keyString = String::make(key);
        std::size_t hash = keyString->hash();
        dictionary->table_.assign(std::move(keyString), hash, value);
    }
    return dictionary;
}

std::shared_ptr<Dictionary> Dictionary::make(std::vector<Entry> entries) {
    auto dictionary = std::make_shared<Dictionary>();
    dictionary->table_.reserve(entries.size());
    for (auto& [key, value] : entries) {
        if (!key || !value) {
            spdlog::warn("Dictionary: entry with a null key or value dropped");
            continue;
        }
        ObjectPtr stored = key->copy();
        if (!stored) stored = key;
        std::size_t hash = stored->hash();
        dictionary->table_.assign(std::move(stored), hash, std::move(value));
    }
    return dictionary;
}

std::size_t Dictionary::count() const { return table_.size(); }

ObjectPtr Dictionary::objectForKey(const Object& key) const {
    const auto* entry = table_.find(key, key.hash());
    return entry ? entry->value : nullptr;
}

void Dictionary::enumerateKeysAndObjects(const Enumerator& body) const {
    bool stop = false;
    table_.forEach([&](const detail::OrderedTable::Entry& entry) {
        body(entry.key, entry.value, stop);
        return !stop;
    });
}

ObjectPtr Dictionary::objectForKey(std::string_view key) const {
    String probe{std::string(key)};
    return objectForKey(static_cast<const Object&>(probe));
}

ObjectPtr Dictionary::valueForKeyPath(std::string_view path) const {
    const Dictionary* current = this;
    ObjectPtr holder; // keeps the intermediate dictionary alive
    while (true) {
        std::size_t dot = path.find('.');
        ObjectPtr value = current->objectForKey(path.substr(0, dot));
        if (dot == std::string_view::npos || !value) return value;
        holder = value;
        current = dynamic_cast<const Dictionary*>(holder.get());
        if (!current) return nullptr;
        path.remove_prefix(dot + 1);
    }
}

std::vector<ObjectPtr> Dictionary::allKeys() const {
    std::vector<ObjectPtr> keys;
    keys.reserve(count());
    enumerateKeysAndObjects([&](const ObjectPtr& key, const ObjectPtr&, bool&) { keys.push_back(key); });
    return keys;
}

std::vector<ObjectPtr> Dictionary::allValues() const {
    std::vector<ObjectPtr> values;
    values.reserve(count());
    enumerateKeysAndObjects([&](const ObjectPtr&, const ObjectPtr& value, bool&) { values.push_back(value); });
    return values;
}

std::vector<Dictionary::Entry> Dictionary::entries() const {
    std::vector<Entry> out;
    out.reserve(count());
    enumerateKeysAndObjects([&](const ObjectPtr& key, const ObjectPtr& value, bool&) { out.emplace_back(key, value); });
    return out;
}

bool Dictionary::isEqualToDictionary(const Dictionary& other) const {
    if (this == &other) return true;
    if (count() != other.count()) return false;
    bool equal = true;
    enumerateKeysAndObjects([&](const ObjectPtr& key, const ObjectPtr& value, bool& stop) {
        ObjectPtr theirs = other.objectForKey(*key);
        if (!theirs || !theirs->isEqual(*value)) {
            equal = false;
            stop = true;
        }
    });
    return equal;
}

std::shared_ptr<Dictionary> Dictionary::immutableCopy() const {
    if (auto me = std::dynamic_pointer_cast<Dictionary>(copy())) return me;
    return make(entries());
}

std::shared_ptr<MutableDictionary> Dictionary::mutableCopy() const {
    auto copy = MutableDictionary::withCapacity(count());
    enumerateKeysAndObjects([&](const ObjectPtr& key, const ObjectPtr& value, bool&) { copy->setObjectForKey(value, key); });
    return copy;
}

bool Dictionary::isEqual(const Object& other) const {
    auto dictionary = dynamic_cast<const Dictionary*>(&other);
    return dictionary && isEqualToDictionary(*dictionary);
}

std::size_t Dictionary::hash() const {
    // Order-independent, as equality is.
    std::size_t value = count();
    enumerateKeysAndObjects([&](const ObjectPtr& key, const ObjectPtr&, bool&) { value += key->hash(); });
    return value;
}

std::string Dictionary::description() const {
    std::string out;
    detail::describeInto(out, this, 0);
    return out;
}

ObjectPtr Dictionary::copy() const {
    if (auto me = self()) return me;
    return make(entries());
}

std::shared_ptr<MutableDictionary> MutableDictionary::make() { return std::make_shared<MutableDictionary>(); }

std::shared_ptr<MutableDictionary> MutableDictionary::make(
    std::initializer_list<std::pair<std::string_view, ObjectPtr>> entries) {
    auto dictionary = std::make_shared<MutableDictionary>();
    for (const auto& [key, value] : entries) dictionary->setObjectForKey(value, key);
    return dictionary;
}

std::shared_ptr<MutableDictionary> MutableDictionary::withCapacity(std::size_t capacity) {
    auto dictionary = std::make_shared<MutableDictionary>();
    dictionary->table_.reserve(capacity);
    return dictionary;
}

void MutableDictionary::setObjectForKey(ObjectPtr object, ObjectPtr key) {
    if (!key) {
        spdlog::warn("MutableDictionary::setObjectForKey: null key refused");
        return;
    }
    if (!object) {
        removeObjectForKey(*key);
        return;
    }
    ObjectPtr stored = key->copy();
    if (!stored) stored = std::move(key);
    std::size_t hash = stored->hash();
    table_.assign(std::move(stored), hash, std::move(object));
}

void MutableDictionary::removeObjectForKey(const Object& key) { table_.erase(key, key.hash()); }

void MutableDictionary::setObjectForKey(ObjectPtr object, std::string_view key) {
    setObjectForKey(std::move(object), static_cast<ObjectPtr>(String::make(key)));
}

void MutableDictionary::removeObjectForKey(std::string_view key) {
    String probe{std::string(key)};
    removeObjectForKey(static_cast<const Object&>(probe));
}

void MutableDictionary::addEntriesFromDictionary(const Dictionary& other) {
    for (auto& [key, value] : other.entries()) setObjectForKey(value, key);
}

void MutableDictionary::removeObjectsForKeys(const Array& keys) {
    for (const ObjectPtr& key : keys.objects()) removeObjectForKey(*key);
}

void MutableDictionary::removeAllObjects() {
    for (const ObjectPtr& key : allKeys()) removeObjectForKey(*key);
}

void MutableDictionary::setDictionary(const Dictionary& other) {
    std::vector<Entry> entries = other.entries();
    removeAllObjects();
    for (auto& [key, value] : entries) setObjectForKey(value, key);
}

ObjectPtr MutableDictionary::copy() const { return Dictionary::make(entries()); }

} // namespace base
