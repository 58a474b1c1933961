#include "platform/base/DictionaryCopy.h"

#include <typeinfo>

#include "platform/base/DictionaryAccess.h"
#include "platform/base/MutableDictionary.h"

namespace base {

std::shared_ptr<MutableDictionary> mutableCopyWithRoom(const Dictionary& dictionary, std::size_t extra) {
    auto copy = MutableDictionary::withCapacity(dictionary.count() + extra);
    // When the table is the whole truth (no subclass primitives), its keys
    // are stored copies already and their hashes known: they go across as
    // they are.
    if (typeid(dictionary) == typeid(Dictionary) || typeid(dictionary) == typeid(MutableDictionary)) {
        auto& table = detail::DictionaryAccess::table(*copy);
        detail::DictionaryAccess::table(dictionary).forEach([&](const detail::OrderedTable::Entry& entry) {
            table.assign(entry.key, entry.hash, entry.value);
            return true;
        });
        return copy;
    }
    dictionary.enumerateKeysAndObjects(
        [&](const ObjectPtr& key, const ObjectPtr& value, bool&) { copy->setObjectForKey(value, key); });
    return copy;
}

} // namespace base
