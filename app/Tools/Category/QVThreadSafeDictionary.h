#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/IndexSet.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Selector.h"

namespace base {
class Array;
class Set;
}

// A mutable dictionary that any number of threads may use at once. It is a
// real base::MutableDictionary: code that takes a dictionary sees its
// primitives, each run under the dictionary's own lock. Called through this
// class, every operation below is one locked step.
//
// Enumeration bodies run with the lock held; keep them short. The lock is
// re-entrant, so a body may read the same dictionary on the same thread.
class QVThreadSafeDictionary : public base::MutableDictionary {
    QV_CLASS(QVThreadSafeDictionary, base::MutableDictionary)

    static std::shared_ptr<QVThreadSafeDictionary> make();
    static std::shared_ptr<QVThreadSafeDictionary> make(
        std::initializer_list<std::pair<std::string_view, base::ObjectPtr>> entries);
    static std::shared_ptr<QVThreadSafeDictionary> withCapacity(std::size_t capacity);
    // Pairs objects[i] with keys[i]; null when the counts differ.
    static std::shared_ptr<QVThreadSafeDictionary> withObjectsForKeys(const std::vector<base::ObjectPtr>& objects,
                                                                      const std::vector<base::ObjectPtr>& keys);
    // The entries of `dictionary`; with `copyItems`, each value is copied.
    static std::shared_ptr<QVThreadSafeDictionary> withDictionary(const base::Dictionary& dictionary,
                                                                  bool copyItems = false);

    QVThreadSafeDictionary() = default;

    // Primitives.
    std::size_t count() const override;
    base::ObjectPtr objectForKey(const base::Object& key) const override;
    void enumerateKeysAndObjects(const Enumerator& body) const override;
    void setObjectForKey(base::ObjectPtr object, base::ObjectPtr key) override;
    void removeObjectForKey(const base::Object& key) override;
    using MutableDictionary::objectForKey;
    using MutableDictionary::removeObjectForKey;
    using MutableDictionary::setObjectForKey;

    // Reading.
    std::vector<base::ObjectPtr> allKeys() const;
    // Keys whose value equals `object`.
    std::vector<base::ObjectPtr> allKeysForObject(const base::Object& object) const;
    std::vector<base::ObjectPtr> allValues() const;
    std::vector<Entry> entries() const;
    // The values of `keys` in order, `marker` for each key not present.
    std::vector<base::ObjectPtr> objectsForKeys(const std::vector<base::ObjectPtr>& keys,
                                                const base::ObjectPtr& marker) const;
    std::shared_ptr<base::Dictionary> immutableCopy() const;
    // A new thread-safe dictionary with a lock of its own.
    std::shared_ptr<QVThreadSafeDictionary> mutableCopy() const;
    // The nested description, indented by `level` steps; with a locale (a
    // base::String identifier such as "de_DE"), fractional numbers take its
    // decimal separator. Null describes as description() does.
    std::string descriptionWithLocale(const base::ObjectPtr& locale) const;
    std::string descriptionWithLocale(const base::ObjectPtr& locale, std::size_t level) const;

    // Keys in the order of their values. `less` runs under the lock and the
    // sort is stable (equal values keep the dictionary's order).
    std::vector<base::ObjectPtr> keysSortedByValueUsingComparator(
        const std::function<bool(const base::ObjectPtr& a, const base::ObjectPtr& b)>& less) const;
    // The comparator selector ("compare:") is sent to the values through the
    // object runtime, under the lock; when a value does not answer it the
    // keys come back unsorted (logged).
    std::vector<base::ObjectPtr> keysSortedByValueUsingSelector(base::Selector comparator) const;
    // The keys whose entries pass `test` (run under the lock, in the
    // dictionary's order; `stop` ends it). Concurrent is a hint, ignored.
    using EntryTest = std::function<bool(const base::ObjectPtr& key, const base::ObjectPtr& value, bool& stop)>;
    std::shared_ptr<base::Set> keysOfEntriesPassingTest(const EntryTest& test) const;
    std::shared_ptr<base::Set> keysOfEntriesWithOptions(base::EnumerationOptions options, const EntryTest& test) const;

    // Mutation.
    void addEntriesFromDictionary(const base::Dictionary& other);
    void removeObjectsForKeys(const base::Array& keys);
    void removeAllObjects();
    void setDictionary(const base::Dictionary& other);

    // The dictionary helpers (DictionaryQVAdd.h), each one locked step.
    // The entries of `keys` that are present.
    std::shared_ptr<base::MutableDictionary> entriesForKeys(const base::Array& keys) const;
    // The value of `key`, removed; null when absent.
    base::ObjectPtr popObjectForKey(const base::Object& key);
    base::ObjectPtr popObjectForKey(std::string_view key);
    // The removed entries of `keys` that were present.
    std::shared_ptr<base::MutableDictionary> popEntriesForKeys(const base::Array& keys);
    // Compact or pretty JSON text; nothing when the contents are no valid JSON object.
    std::optional<std::string> jsonStringEncoded() const;
    std::optional<std::string> jsonPrettyStringEncoded() const;

    // Equal only to another thread-safe dictionary with equal entries (or to
    // itself); a plain dictionary with the same entries is not equal.
    // Comparing two dictionaries from two threads in opposite order never
    // deadlocks.
    bool isEqualToDictionary(const base::Dictionary& other) const;
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    // A mutable, thread-safe copy (not an immutable snapshot).
    base::ObjectPtr copy() const override;

private:
    template <class Read>
    auto locked(Read&& read) const {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        return read();
    }

    mutable std::recursive_mutex lock_;
};

using QVThreadSafeDictionaryPtr = std::shared_ptr<QVThreadSafeDictionary>;
