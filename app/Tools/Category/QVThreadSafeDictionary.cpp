#include "app/Tools/Category/QVThreadSafeDictionary.h"

#include <algorithm>

#include "app/Tools/Category/DictionaryQVAdd.h"
#include "app/Tools/Category/LocaleDescription.h"
#include "app/Tools/Category/SelectorOrdering.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Set.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

} // namespace

QV_REGISTER_CLASS(QVThreadSafeDictionary)

std::shared_ptr<QVThreadSafeDictionary> QVThreadSafeDictionary::make() {
    return std::make_shared<QVThreadSafeDictionary>();
}

std::shared_ptr<QVThreadSafeDictionary> QVThreadSafeDictionary::make(
    std::initializer_list<std::pair<std::string_view, base::ObjectPtr>> entries) {
    auto dictionary = make();
    for (const auto& [key, value] : entries) dictionary->MutableDictionary::setObjectForKey(value, key);
    return dictionary;
}

std::shared_ptr<QVThreadSafeDictionary> QVThreadSafeDictionary::withCapacity(std::size_t capacity) {
    auto dictionary = make();
    dictionary->table_.reserve(capacity);
    return dictionary;
}

std::shared_ptr<QVThreadSafeDictionary> QVThreadSafeDictionary::withObjectsForKeys(
    const std::vector<base::ObjectPtr>& objects, const std::vector<base::ObjectPtr>& keys) {
    if (objects.size() != keys.size()) return nullptr;
    auto dictionary = withCapacity(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) dictionary->MutableDictionary::setObjectForKey(objects[i], keys[i]);
    return dictionary;
}

std::shared_ptr<QVThreadSafeDictionary> QVThreadSafeDictionary::withDictionary(const base::Dictionary& dictionary,
                                                                               bool copyItems) {
    std::vector<Entry> entries = dictionary.entries();
    auto copy = withCapacity(entries.size());
    for (auto& [key, value] : entries) {
        base::ObjectPtr stored = copyItems ? value->copy() : value;
        copy->MutableDictionary::setObjectForKey(stored ? stored : value, key);
    }
    return copy;
}

std::size_t QVThreadSafeDictionary::count() const {
    return locked([&] { return MutableDictionary::count(); });
}

base::ObjectPtr QVThreadSafeDictionary::objectForKey(const base::Object& key) const {
    return locked([&] { return MutableDictionary::objectForKey(key); });
}

void QVThreadSafeDictionary::enumerateKeysAndObjects(const Enumerator& body) const {
    Lock hold(lock_);
    MutableDictionary::enumerateKeysAndObjects(body);
}

void QVThreadSafeDictionary::setObjectForKey(base::ObjectPtr object, base::ObjectPtr key) {
    // The key is copied before the lock: copying a thread-safe container used
    // as a key takes that container's lock.
    base::ObjectPtr stored = key ? key->copy() : nullptr;
    Lock hold(lock_);
    MutableDictionary::setObjectForKey(std::move(object), stored ? stored : std::move(key));
}

void QVThreadSafeDictionary::removeObjectForKey(const base::Object& key) {
    Lock hold(lock_);
    MutableDictionary::removeObjectForKey(key);
}

std::vector<base::ObjectPtr> QVThreadSafeDictionary::allKeys() const {
    return locked([&] { return MutableDictionary::allKeys(); });
}

std::vector<base::ObjectPtr> QVThreadSafeDictionary::allKeysForObject(const base::Object& object) const {
    std::vector<base::ObjectPtr> keys;
    enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
        if (value->isEqual(object)) keys.push_back(key);
    });
    return keys;
}

std::vector<base::ObjectPtr> QVThreadSafeDictionary::allValues() const {
    return locked([&] { return MutableDictionary::allValues(); });
}

std::vector<base::Dictionary::Entry> QVThreadSafeDictionary::entries() const {
    return locked([&] { return MutableDictionary::entries(); });
}

std::vector<base::ObjectPtr> QVThreadSafeDictionary::objectsForKeys(const std::vector<base::ObjectPtr>& keys,
                                                                    const base::ObjectPtr& marker) const {
    Lock hold(lock_);
    std::vector<base::ObjectPtr> values;
    values.reserve(keys.size());
    for (const base::ObjectPtr& key : keys) {
        base::ObjectPtr value = key ? MutableDictionary::objectForKey(*key) : nullptr;
        values.push_back(value ? value : marker);
    }
    return values;
}

std::shared_ptr<base::Dictionary> QVThreadSafeDictionary::immutableCopy() const {
    return base::Dictionary::make(entries());
}

std::shared_ptr<QVThreadSafeDictionary> QVThreadSafeDictionary::mutableCopy() const {
    return withDictionary(*this);
}

std::string QVThreadSafeDictionary::descriptionWithLocale(const base::ObjectPtr& locale) const {
    return descriptionWithLocale(locale, 0);
}

std::string QVThreadSafeDictionary::descriptionWithLocale(const base::ObjectPtr& locale, std::size_t level) const {
    Lock hold(lock_);
    return describeWithLocale(*this, locale, level);
}

std::vector<base::ObjectPtr> QVThreadSafeDictionary::keysSortedByValueUsingComparator(
    const std::function<bool(const base::ObjectPtr&, const base::ObjectPtr&)>& less) const {
    Lock hold(lock_);
    std::vector<Entry> sorted = MutableDictionary::entries();
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Entry& a, const Entry& b) { return less(a.second, b.second); });
    std::vector<base::ObjectPtr> keys;
    keys.reserve(sorted.size());
    for (auto& entry : sorted) keys.push_back(std::move(entry.first));
    return keys;
}

std::vector<base::ObjectPtr> QVThreadSafeDictionary::keysSortedByValueUsingSelector(base::Selector comparator) const {
    Lock hold(lock_);
    SelectorOrdering ordering(comparator, "keysSortedByValueUsingSelector");
    if (!ordering.acceptsAll(MutableDictionary::allValues())) return MutableDictionary::allKeys();
    std::vector<base::ObjectPtr> keys = keysSortedByValueUsingComparator(std::cref(ordering));
    ordering.reportFailures();
    return keys;
}

std::shared_ptr<base::Set> QVThreadSafeDictionary::keysOfEntriesPassingTest(const EntryTest& test) const {
    return keysOfEntriesWithOptions(base::EnumerationOptions::None, test);
}

std::shared_ptr<base::Set> QVThreadSafeDictionary::keysOfEntriesWithOptions(base::EnumerationOptions,
                                                                           const EntryTest& test) const {
    std::vector<base::ObjectPtr> passed;
    enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool& stop) {
        if (test(key, value, stop)) passed.push_back(key);
    });
    return base::Set::make(std::move(passed));
}

void QVThreadSafeDictionary::addEntriesFromDictionary(const base::Dictionary& other) {
    // Other's entries are read before this lock is taken, so two dictionaries
    // merging each other from two threads cannot wait on each other.
    std::vector<Entry> more = other.entries();
    Lock hold(lock_);
    for (auto& [key, value] : more) MutableDictionary::setObjectForKey(value, key);
}

void QVThreadSafeDictionary::removeObjectsForKeys(const base::Array& keys) {
    std::vector<base::ObjectPtr> unwanted = keys.objects();
    Lock hold(lock_);
    for (const base::ObjectPtr& key : unwanted) MutableDictionary::removeObjectForKey(*key);
}

void QVThreadSafeDictionary::removeAllObjects() {
    Lock hold(lock_);
    MutableDictionary::removeAllObjects();
}

void QVThreadSafeDictionary::setDictionary(const base::Dictionary& other) {
    std::vector<Entry> replacement = other.entries();
    Lock hold(lock_);
    MutableDictionary::removeAllObjects();
    for (auto& [key, value] : replacement) MutableDictionary::setObjectForKey(value, key);
}

// The entry helpers run the shared dictionary helpers with the lock held for
// the whole call; key lists are read before the lock is taken.

std::shared_ptr<base::MutableDictionary> QVThreadSafeDictionary::entriesForKeys(const base::Array& keys) const {
    auto snapshot = base::Array::make(keys.objects());
    return locked([&] { return ::entriesForKeys(*this, *snapshot); });
}

base::ObjectPtr QVThreadSafeDictionary::popObjectForKey(const base::Object& key) {
    return locked([&] { return ::popObjectForKey(*this, key); });
}

base::ObjectPtr QVThreadSafeDictionary::popObjectForKey(std::string_view key) {
    return locked([&] { return ::popObjectForKey(*this, key); });
}

std::shared_ptr<base::MutableDictionary> QVThreadSafeDictionary::popEntriesForKeys(const base::Array& keys) {
    auto snapshot = base::Array::make(keys.objects());
    return locked([&] { return ::popEntriesForKeys(*this, *snapshot); });
}

std::optional<std::string> QVThreadSafeDictionary::jsonStringEncoded() const {
    return locked([&] { return ::jsonStringEncoded(*this); });
}

std::optional<std::string> QVThreadSafeDictionary::jsonPrettyStringEncoded() const {
    return locked([&] { return ::jsonPrettyStringEncoded(*this); });
}

bool QVThreadSafeDictionary::isEqualToDictionary(const base::Dictionary& other) const {
    if (&other == this) return true;
    auto peer = dynamic_cast<const QVThreadSafeDictionary*>(&other);
    if (!peer) return false;
    // Both locks at once, without a fixed order: std::scoped_lock backs off
    // and retries, so opposite comparisons on two threads cannot deadlock.
    std::scoped_lock both(lock_, peer->lock_);
    return MutableDictionary::isEqualToDictionary(*peer);
}

bool QVThreadSafeDictionary::isEqual(const base::Object& other) const {
    auto dictionary = dynamic_cast<const base::Dictionary*>(&other);
    return dictionary && isEqualToDictionary(*dictionary);
}

std::size_t QVThreadSafeDictionary::hash() const {
    return locked([&] { return MutableDictionary::hash(); });
}

std::string QVThreadSafeDictionary::description() const {
    return locked([&] { return MutableDictionary::description(); });
}

base::ObjectPtr QVThreadSafeDictionary::copy() const { return mutableCopy(); }
