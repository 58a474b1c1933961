#pragma once

#include <memory>
#include <string_view>

#include "platform/base/Dictionary.h"

namespace base {

class Array;

// An editable dictionary. The primitives are those of Dictionary plus
// setObjectForKey(ObjectPtr, ObjectPtr) and removeObjectForKey(const Object&);
// the conveniences are built on them. A subclass overriding them should add
// `using MutableDictionary::setObjectForKey;` and
// `using MutableDictionary::removeObjectForKey;` for the string overloads.
class MutableDictionary : public Dictionary {
    QV_CLASS_NAMED(MutableDictionary, "NSMutableDictionary", Dictionary)

    static std::shared_ptr<MutableDictionary> make();
    static std::shared_ptr<MutableDictionary> make(
        std::initializer_list<std::pair<std::string_view, ObjectPtr>> entries);
    static std::shared_ptr<MutableDictionary> withCapacity(std::size_t capacity);

    using Dictionary::Dictionary;

    // Primitives. A null key is refused with a warning; a null object removes
    // the key (as setting "no value" does).
    virtual void setObjectForKey(ObjectPtr object, ObjectPtr key);
    virtual void removeObjectForKey(const Object& key);

    void setObjectForKey(ObjectPtr object, std::string_view key);
    void removeObjectForKey(std::string_view key);
    void addEntriesFromDictionary(const Dictionary& other);
    void removeObjectsForKeys(const Array& keys);
    void removeAllObjects();
    void setDictionary(const Dictionary& other);

    ObjectPtr copy() const override;
};

using MutableDictionaryPtr = std::shared_ptr<MutableDictionary>;

} // namespace base
