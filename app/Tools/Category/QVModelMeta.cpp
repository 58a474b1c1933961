#include "app/Tools/Category/QVModelMeta.h"

#include <array>
#include <mutex>
#include <unordered_set>

#include "app/Tools/Category/QVClassInfo.h"
#include "app/Tools/Category/QVClassPropertyInfo.h"
#include "app/Tools/Category/QVModelHooks.h"
#include "platform/base/Class.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Property.h"
#include "platform/base/DecimalNumber.h"
#include "platform/base/URL.h"
#include "platform/base/Value.h"
#include "platform/base/Values.h"

namespace {

// Struct encodings a keyed archive can carry as boxed values.
bool isArchivableStructEncoding(std::string_view encoding) {
    static constexpr std::array<std::string_view, 12> kEncodings = {
        "{CGSize=ff}",
        "{CGPoint=ff}",
        "{CGRect={CGPoint=ff}{CGSize=ff}}",
        "{CGAffineTransform=ffffff}",
        "{UIEdgeInsets=ffff}",
        "{UIOffset=ff}",
        "{CGSize=dd}",
        "{CGPoint=dd}",
        "{CGRect={CGPoint=dd}{CGSize=dd}}",
        "{CGAffineTransform=dddddd}",
        "{UIEdgeInsets=dddd}",
        "{UIOffset=dd}",
    };
    for (std::string_view known : kEncodings) {
        if (known == encoding) return true;
    }
    return false;
}

// "a.b.c" -> {"a", "b", "c"}, empty parts kept.
std::vector<std::string> splitKeyPath(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, dot - start));
        start = dot + 1;
    }
}

std::unordered_set<std::string> namesOf(const base::ObjectPtr& list) {
    std::unordered_set<std::string> names;
    auto array = base::as<base::Array>(list);
    if (!array) return names;
    for (const base::ObjectPtr& item : *array) {
        if (auto text = base::as<base::String>(item)) names.insert(text->utf8());
    }
    return names;
}

// Property name -> element class, from the generic-class hook: a class is
// taken as it is, a text is looked up as a class name; anything else (and
// an unknown name) drops the entry.
std::unordered_map<std::string, const base::Class*> genericClassesOf(const base::ObjectPtr& hookResult) {
    std::unordered_map<std::string, const base::Class*> classes;
    auto dictionary = base::as<base::Dictionary>(hookResult);
    if (!dictionary) return classes;
    dictionary->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
        auto name = base::as<base::String>(key);
        if (!name) return;
        const base::Class* cls = nullptr;
        if (auto classObject = dynamic_cast<const base::Class*>(value.get())) {
            cls = &classObject->instanceClass();
        } else if (auto className = base::as<base::String>(value)) {
            cls = base::Class::named(className->view());
        }
        if (cls) classes.emplace(name->utf8(), cls);
    });
    return classes;
}

bool isKVCKind(base::TypeKind kind) {
    using base::TypeKind;
    return (kind >= TypeKind::Bool && kind <= TypeKind::Double) || kind == TypeKind::Object ||
           kind == TypeKind::Class || kind == TypeKind::Block || kind == TypeKind::Struct || kind == TypeKind::Union;
}

std::unique_ptr<QVModelPropertyMeta> makePropertyMeta(const base::Class& modelClass,
                                                      const std::shared_ptr<QVClassPropertyInfo>& info,
                                                      const base::Class* generic) {
    auto meta = std::make_unique<QVModelPropertyMeta>();
    meta->name = info->name();
    meta->type = info->type();
    meta->info = info;
    meta->property = info->property();
    meta->accessor = &info->property()->accessor();
    meta->typeEncoding = info->typeEncoding();
    meta->genericCls = generic;
    meta->cls = info->cls();
    base::TypeKind kind = meta->kind();
    if (kind == base::TypeKind::Object && meta->cls) {
        meta->nsType = QVClassGetNSType(meta->cls);
    } else {
        meta->isCNumber = base::isNumberKind(kind);
    }
    if (kind == base::TypeKind::Struct) {
        meta->isStructAvailableForKeyedArchiver = isArchivableStructEncoding(meta->typeEncoding);
    }
    if (generic) {
        meta->hasCustomClassFromDictionary = generic->classRespondsToSelector(kQVModelCustomClassForDictionary);
    } else if (meta->cls && meta->nsType == QVEncodingNSType::Unknown) {
        meta->hasCustomClassFromDictionary = meta->cls->classRespondsToSelector(kQVModelCustomClassForDictionary);
    }
    if (!info->getter().empty() && modelClass.instancesRespondToSelector(info->getter())) {
        meta->getter = info->getter();
        meta->hasGetter = true;
    }
    if (!info->setter().empty() && modelClass.instancesRespondToSelector(info->setter())) {
        meta->setter = info->setter();
        meta->hasSetter = true;
    }
    meta->isKVCCompatible = meta->hasGetter && meta->hasSetter && isKVCKind(kind);
    return meta;
}

} // namespace

QVEncodingNSType QVClassGetNSType(const base::Class* cls) {
    if (!cls) return QVEncodingNSType::Unknown;
    struct Family {
        const base::Class& (*classObject)();
        QVEncodingNSType type;
    };
    static const Family kFamilies[] = {
        {&base::MutableString::classObject, QVEncodingNSType::MutableString},
        {&base::String::classObject, QVEncodingNSType::String},
        {&base::DecimalNumber::classObject, QVEncodingNSType::DecimalNumber},
        {&base::Number::classObject, QVEncodingNSType::Number},
        {&base::Value::classObject, QVEncodingNSType::Value},
        {&base::MutableData::classObject, QVEncodingNSType::MutableData},
        {&base::Data::classObject, QVEncodingNSType::Data},
        {&base::Date::classObject, QVEncodingNSType::Date},
        {&base::URL::classObject, QVEncodingNSType::URL},
        {&base::MutableArray::classObject, QVEncodingNSType::MutableArray},
        {&base::Array::classObject, QVEncodingNSType::Array},
        {&base::MutableDictionary::classObject, QVEncodingNSType::MutableDictionary},
        {&base::Dictionary::classObject, QVEncodingNSType::Dictionary},
        {&base::MutableSet::classObject, QVEncodingNSType::MutableSet},
        {&base::Set::classObject, QVEncodingNSType::Set},
    };
    for (const Family& family : kFamilies) {
        if (cls->isSubclassOfClass(family.classObject())) return family.type;
    }
    return QVEncodingNSType::Unknown;
}

QVModelMeta::QVModelMeta(const base::Class& modelClass, std::shared_ptr<QVClassInfo> description)
    : cls(&modelClass), classInfo(std::move(description)) {
    std::unordered_set<std::string> blacklist;
    std::unordered_set<std::string> whitelist;
    bool hasWhitelist = false;
    if (modelClass.classRespondsToSelector(kQVModelPropertyBlacklist)) {
        blacklist = namesOf(callClassHook(modelClass, kQVModelPropertyBlacklist));
    }
    if (modelClass.classRespondsToSelector(kQVModelPropertyWhitelist)) {
        base::ObjectPtr list = callClassHook(modelClass, kQVModelPropertyWhitelist);
        hasWhitelist = base::is<base::Array>(list);
        whitelist = namesOf(list);
    }
    std::unordered_map<std::string, const base::Class*> generics;
    if (modelClass.classRespondsToSelector(kQVModelContainerPropertyGenericClass)) {
        generics = genericClassesOf(callClassHook(modelClass, kQVModelContainerPropertyGenericClass));
    }

    // The class and its ancestors, nearest first, up to (not including) the
    // root, whose own properties are never mapped.
    std::unordered_map<std::string_view, QVModelPropertyMeta*> kept;
    for (const QVClassInfo* level = classInfo.get(); level && level->superCls();
         level = level->superClassInfo().get()) {
        if (!level->propertyInfos()) continue;
        level->propertyInfos()->enumerateKeysAndObjects([&](const base::ObjectPtr&, const base::ObjectPtr& value,
                                                            bool&) {
            auto info = std::dynamic_pointer_cast<QVClassPropertyInfo>(value);
            if (!info || !info->property()) return;
            const std::string& name = info->name();
            if (name.empty() || blacklist.count(name) || (hasWhitelist && !whitelist.count(name))) return;
            if (kept.count(name)) return; // a subclass's declaration wins
            auto generic = generics.find(name);
            auto meta = makePropertyMeta(modelClass, info, generic == generics.end() ? nullptr : generic->second);
            if (!meta->hasGetter || !meta->hasSetter) return;
            kept.emplace(meta->name, meta.get());
            allPropertyMetas.push_back(meta.get());
            storage_.push_back(std::move(meta));
        });
    }
    keyMappedCount = allPropertyMetas.size();

    std::unordered_set<const QVModelPropertyMeta*> mappedByHook;
    if (modelClass.classRespondsToSelector(kQVModelCustomPropertyMapper)) {
        auto custom = base::as<base::Dictionary>(callClassHook(modelClass, kQVModelCustomPropertyMapper));
        if (custom) {
            custom->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
                auto propertyName = base::as<base::String>(key);
                if (!propertyName) return;
                auto found = kept.find(propertyName->view());
                if (found == kept.end()) return;
                QVModelPropertyMeta& meta = *found->second;
                mappedByHook.insert(&meta);
                if (auto text = base::as<base::String>(value)) {
                    if (text->empty()) return;
                    meta.hasMappedToKey = true;
                    meta.mappedToKey = text->utf8();
                    meta.mappedToKeyObject = base::String::make(meta.mappedToKey);
                    auto parts = splitKeyPath(meta.mappedToKey);
                    if (parts.size() > 1) {
                        meta.mappedToKeyPath = std::move(parts);
                        keyPathPropertyMetas.push_back(&meta);
                    }
                    link(meta, meta.mappedToKeyObject, &meta.mappedToKey);
                } else if (auto candidates = base::as<base::Array>(value)) {
                    for (const base::ObjectPtr& item : *candidates) {
                        auto candidate = base::as<base::String>(item);
                        if (!candidate || candidate->empty()) continue;
                        auto parts = splitKeyPath(candidate->view());
                        bool first = meta.mappedToKeyArray.empty();
                        if (first) {
                            meta.hasMappedToKey = true;
                            meta.mappedToKey = candidate->utf8();
                            meta.mappedToKeyObject = base::String::make(meta.mappedToKey);
                            if (parts.size() > 1) meta.mappedToKeyPath = parts;
                        }
                        QVModelKeyCandidate entry{candidate->utf8(), {}, base::String::make(candidate->view())};
                        if (parts.size() > 1) entry.path = std::move(parts);
                        meta.mappedToKeyArray.push_back(std::move(entry));
                    }
                    if (meta.mappedToKeyArray.empty()) return;
                    multiKeysPropertyMetas.push_back(&meta);
                    link(meta, candidates, nullptr);
                }
            });
        }
    }
    for (QVModelPropertyMeta* meta : allPropertyMetas) {
        if (mappedByHook.count(meta)) continue;
        meta->hasMappedToKey = true;
        meta->mappedToKey = meta->name;
        meta->mappedToKeyObject = base::String::make(meta->name);
        link(*meta, meta->mappedToKeyObject, &meta->mappedToKey);
    }
    hasMapper = !mapper.empty();

    nsType = QVClassGetNSType(&modelClass);
    hasCustomTransformFromDictionary = modelClass.instancesRespondToSelector(kQVModelCustomTransformFromDictionary);
    hasCustomTransformToDictionary = modelClass.instancesRespondToSelector(kQVModelCustomTransformToDictionary);
    hasCustomClassFromDictionary = modelClass.classRespondsToSelector(kQVModelCustomClassForDictionary);
    fillsFromText = keyPathPropertyMetas.empty() && multiKeysPropertyMetas.empty() &&
                    !hasCustomTransformFromDictionary && !hasCustomClassFromDictionary;
}

// Puts `meta` in front of the chain stored under `key` (a text, or a
// candidate array compared by content).
void QVModelMeta::link(QVModelPropertyMeta& meta, const base::ObjectPtr& key, const std::string* text) {
    if (text) {
        auto found = textKeyIndex_.find(*text);
        if (found != textKeyIndex_.end()) {
            MapperEntry& entry = mapper[found->second];
            meta.next = entry.head;
            entry.head = &meta;
            textKeys_[*text] = &meta;
            return;
        }
        textKeyIndex_.emplace(*text, mapper.size());
        textKeys_.emplace(*text, &meta);
        mapper.push_back({key, &meta});
        keyTexts_.push_back(*text);
        return;
    }
    for (MapperEntry& entry : mapper) {
        if (base::as<base::Array>(entry.key) && entry.key->isEqual(*key)) {
            meta.next = entry.head;
            entry.head = &meta;
            return;
        }
    }
    mapper.push_back({key->copy(), &meta});
    keyTexts_.emplace_back();
}

const QVModelPropertyMeta* QVModelMeta::chainForKeyObject(const base::Object& key) const {
    switch (key.valueKind()) {
    case base::ValueKind::String: return chainForKey(static_cast<const base::String&>(key).view());
    case base::ValueKind::Array: break;
    default: return nullptr;
    }
    for (const MapperEntry& entry : mapper) {
        if (base::as<base::Array>(entry.key) && entry.key->isEqual(key)) return entry.head;
    }
    return nullptr;
}

std::shared_ptr<const QVModelMeta> QVModelMeta::metaWithClass(const base::Class* cls) {
    if (!cls) return nullptr;
    // Keys and values are kept for the whole run; one lock guards the map,
    // and a missing meta is built outside it (two threads may build the
    // same one; the later store wins).
    static base::NoDestructor<std::mutex> lock;
    static base::NoDestructor<std::unordered_map<const base::Class*, std::shared_ptr<const QVModelMeta>>> cache;
    {
        std::lock_guard guard(*lock);
        auto found = cache->find(cls);
        if (found != cache->end()) return found->second;
    }
    auto description = QVClassInfo::classInfoWithClass(cls);
    if (!description) return nullptr;
    auto built = std::make_shared<const QVModelMeta>(*cls, std::move(description));
    std::lock_guard guard(*lock);
    (*cache)[cls] = built;
    return built;
}
