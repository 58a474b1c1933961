#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/OrderedTable.h"

namespace base {

class MutableDictionary;
namespace detail {
struct DictionaryAccess;
}

// Objects under keys compared by value (isEqual/hash), in insertion order.
// Keys are copied on the way in, so a mutable key edited later cannot corrupt
// the table. Values are never null.
//
// count(), objectForKey(const Object&) and enumerateKeysAndObjects() are the
// primitives; every other read goes through them. A subclass that overrides
// one should add `using Dictionary::objectForKey;` to keep the overloads.
class Dictionary : public Object {
    QV_CLASS_NAMED(Dictionary, "NSDictionary", Object)

    using Entry = std::pair<ObjectPtr, ObjectPtr>; // key, value
    using Enumerator = std::function<void(const ObjectPtr& key, const ObjectPtr& value, bool& stop)>;

    static std::shared_ptr<Dictionary> make();
    static std::shared_ptr<Dictionary> make(std::initializer_list<std::pair<std::string_view, ObjectPtr>> entries);
    // Later duplicates of a key replace the value of the first.
    static std::shared_ptr<Dictionary> make(std::vector<Entry> entries);

    Dictionary() = default;

    // Primitives.
    virtual std::size_t count() const;
    // Null when the key is absent.
    virtual ObjectPtr objectForKey(const Object& key) const;
    virtual void enumerateKeysAndObjects(const Enumerator& body) const;

    bool empty() const { return count() == 0; }
    ObjectPtr objectForKey(std::string_view key) const;
    ObjectPtr operator[](std::string_view key) const { return objectForKey(key); }
    // Typed lookup: null when absent or of another class.
    template <class T>
    std::shared_ptr<T> objectForKeyAs(std::string_view key) const {
        return std::dynamic_pointer_cast<T>(objectForKey(key));
    }
    // Follows "a.b.c" through nested dictionaries; null when a step is missing
    // or is not a dictionary.
    ObjectPtr valueForKeyPath(std::string_view path) const;

    std::vector<ObjectPtr> allKeys() const;
    std::vector<ObjectPtr> allValues() const;
    // A snapshot of the entries in order.
    std::vector<Entry> entries() const;

    bool isEqualToDictionary(const Dictionary& other) const;

    std::shared_ptr<Dictionary> immutableCopy() const;
    std::shared_ptr<MutableDictionary> mutableCopy() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    ValueKind valueKind() const override { return ValueKind::Dictionary; }
    ObjectPtr copy() const override;

protected:
    friend struct detail::DictionaryAccess;
    detail::OrderedTable table_;
};

using DictionaryPtr = std::shared_ptr<Dictionary>;

} // namespace base
