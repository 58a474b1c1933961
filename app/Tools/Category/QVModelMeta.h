#pragma once

// The mapper's per-class knowledge, built once per class and kept for the
// whole run: which properties it fills, from which JSON keys, and how each
// value converts. Private to the model mapper and model output.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/TypeKind.h"

namespace base {
class Array;
class Class;
class Property;
class PropertyAccessor;
class String;
} // namespace base

class QVClassInfo;
class QVClassPropertyInfo;

// The platform value family of a class, tested in this order (a mutable
// string is a string, a decimal number a number, ...); 0 for a model class.
enum class QVEncodingNSType : std::uint8_t {
    Unknown = 0,
    String = 1,
    MutableString = 2,
    Value = 3,
    Number = 4,
    DecimalNumber = 5,
    Data = 6,
    MutableData = 7,
    Date = 8,
    URL = 9,
    Array = 10,
    MutableArray = 11,
    Dictionary = 12,
    MutableDictionary = 13,
    Set = 14,
    MutableSet = 15,
};

QVEncodingNSType QVClassGetNSType(const base::Class* cls);

// One JSON key candidate of a property fed by several: a plain key, or a
// key path of several parts.
struct QVModelKeyCandidate {
    std::string key;
    std::vector<std::string> path; // empty for a plain key
    std::shared_ptr<base::String> keyObject;
};

// One mapped property.
class QVModelPropertyMeta {
public:
    std::string name;
    std::uint64_t type = 0; // kind, qualifiers and attribute bits
    QVEncodingNSType nsType = QVEncodingNSType::Unknown;
    bool isCNumber = false;
    const base::Class* cls = nullptr;
    const base::Class* genericCls = nullptr;
    // The accessor selectors, kept only when instances respond to them.
    std::string getter;
    std::string setter;
    bool hasGetter = false;
    bool hasSetter = false;
    bool isKVCCompatible = false;
    bool isStructAvailableForKeyedArchiver = false;
    bool hasCustomClassFromDictionary = false;

    bool hasMappedToKey = false;
    std::string mappedToKey;
    std::shared_ptr<base::String> mappedToKeyObject; // the same, ready for dictionary lookups
    std::vector<std::string> mappedToKeyPath;         // empty unless a key path
    std::vector<QVModelKeyCandidate> mappedToKeyArray; // empty unless several keys

    std::shared_ptr<QVClassPropertyInfo> info;
    // The next property fed by the same JSON key (owned by the class meta).
    QVModelPropertyMeta* next = nullptr;

    // The runtime's property and its typed member access.
    const base::Property* property = nullptr;
    const base::PropertyAccessor* accessor = nullptr;
    std::string typeEncoding;

    base::TypeKind kind() const { return static_cast<base::TypeKind>(type & 0xFF); }
};

// One model class.
class QVModelMeta {
public:
    // The cached meta of a class, built on first use; null for a null class
    // or one the runtime cannot describe. Safe from any thread.
    static std::shared_ptr<const QVModelMeta> metaWithClass(const base::Class* cls);

    // The mapper: JSON key -> first property of the chain fed by it, in the
    // order the entries were made. A candidate-key property is stored under
    // its whole candidate list.
    struct MapperEntry {
        base::ObjectPtr key; // a String, or the Array of candidates
        QVModelPropertyMeta* head = nullptr;
    };
    std::vector<MapperEntry> mapper;
    bool hasMapper = false;

    std::vector<QVModelPropertyMeta*> allPropertyMetas;
    std::vector<QVModelPropertyMeta*> keyPathPropertyMetas;
    std::vector<QVModelPropertyMeta*> multiKeysPropertyMetas;
    std::size_t keyMappedCount = 0;
    QVEncodingNSType nsType = QVEncodingNSType::Unknown;
    bool hasCustomTransformFromDictionary = false;
    bool hasCustomTransformToDictionary = false;
    bool hasCustomClassFromDictionary = false;

    const base::Class* cls = nullptr;
    std::shared_ptr<QVClassInfo> classInfo;

    // The chain stored under a text key, or null.
    const QVModelPropertyMeta* chainForKey(std::string_view key) const {
        auto found = textKeys_.find(key);
        return found == textKeys_.end() ? nullptr : found->second;
    }
    // The chain stored under any key object (a text, or a candidate array).
    const QVModelPropertyMeta* chainForKeyObject(const base::Object& key) const;
    // Position of a text key's entry in `mapper`, or npos; the direct reader
    // uses it to notice a key given twice.
    std::size_t entryIndexForKey(std::string_view key) const {
        auto found = textKeyIndex_.find(key);
        return found == textKeyIndex_.end() ? npos : found->second;
    }
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // The text of a mapper entry's key (empty for a candidate list).
    std::string_view keyText(std::size_t index) const { return keyTexts_[index]; }

    // Whether objects of this class can be filled straight from JSON text
    // with the same outcome as from a dictionary: no key paths, no candidate
    // keys, no hooks that need the dictionary itself.
    bool fillsFromText = false;

    QVModelMeta(const base::Class& cls, std::shared_ptr<QVClassInfo> classInfo);

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    void link(QVModelPropertyMeta& meta, const base::ObjectPtr& key, const std::string* text);

    std::vector<std::unique_ptr<QVModelPropertyMeta>> storage_;
    std::vector<std::string> keyTexts_;
    std::unordered_map<std::string, QVModelPropertyMeta*, StringHash, std::equal_to<>> textKeys_;
    std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>> textKeyIndex_;
};
