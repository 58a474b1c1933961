// Models back to JSON-ready objects, JSON data and JSON text.

#include <cmath>

#include "app/Tools/Category/QVModel.h"
#include "app/Tools/Category/QVModelConversion.h"
#include "app/Tools/Category/QVModelHooks.h"
#include "app/Tools/Category/QVModelMeta.h"
#include "platform/base/Class.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Json.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Property.h"
#include "platform/base/URL.h"
#include "platform/base/Values.h"
#include "platform/typeset/AttributedString.h"

namespace {

// Dates leave as ISO 8601 text in the device's time zone.
const base::DateFormatter& outputDateFormatter() {
    static base::NoDestructor<base::DateFormatter> formatter("yyyy-MM-dd'T'HH:mm:ssZ", "en_US_POSIX");
    return *formatter;
}

base::ObjectPtr jsonObjectOf(const base::ObjectPtr& object);

bool isNullOutput(const base::ObjectPtr& value) { return value && value->valueKind() == base::ValueKind::Null; }

base::ObjectPtr jsonArrayOf(const base::ObjectPtr& array, const std::vector<base::ObjectPtr>& elements) {
    if (base::Json::isValidJSONObject(array)) return array;
    auto converted = base::MutableArray::withCapacity(elements.size());
    for (const base::ObjectPtr& element : elements) {
        base::ValueKind kind = element->valueKind();
        if (kind == base::ValueKind::String || kind == base::ValueKind::Number) {
            converted->addObject(element);
        } else if (base::ObjectPtr value = jsonObjectOf(element); value && !isNullOutput(value)) {
            converted->addObject(std::move(value));
        }
    }
    return converted;
}

// A property's JSON value, or null when it has none to give.
base::ObjectPtr jsonValueOf(const base::Object& model, const QVModelPropertyMeta& meta) {
    const base::PropertyAccessor& accessor = *meta.accessor;
    if (meta.isCNumber) {
        base::ObjectPtr number = accessor.get(model);
        base::TypeKind kind = meta.kind();
        if (kind == base::TypeKind::Float || kind == base::TypeKind::Double || kind == base::TypeKind::LongDouble) {
            if (!std::isfinite(accessor.doubleValue(model))) return nullptr;
        }
        return number;
    }
    if (meta.nsType != QVEncodingNSType::Unknown) return jsonObjectOf(accessor.object(model));
    switch (meta.kind()) {
    case base::TypeKind::Object: {
        base::ObjectPtr value = jsonObjectOf(accessor.object(model));
        return isNullOutput(value) ? nullptr : value;
    }
    case base::TypeKind::Class: {
        auto cls = dynamic_cast<const base::Class*>(accessor.get(model).get());
        return cls ? base::String::make(cls->name()) : nullptr;
    }
    case base::TypeKind::Selector: return accessor.get(model); // its name, or null
    default: return nullptr;
    }
}

// Stores `value` under the property's key (or key path), never replacing
// what an earlier property wrote.
void store(base::MutableDictionary& json, const QVModelPropertyMeta& meta, base::ObjectPtr value) {
    if (meta.mappedToKeyPath.empty()) {
        if (!json.objectForKey(*meta.mappedToKeyObject)) json.setObjectForKey(std::move(value), meta.mappedToKeyObject);
        return;
    }
    base::MutableDictionary* level = &json;
    const auto& path = meta.mappedToKeyPath;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        base::ObjectPtr existing = level->objectForKey(path[i]);
        std::shared_ptr<base::MutableDictionary> inner;
        if (!existing) {
            inner = base::MutableDictionary::make();
        } else if (auto dictionary = base::as<base::Dictionary>(existing)) {
            inner = dictionary->mutableCopy();
        } else {
            return;
        }
        level->setObjectForKey(inner, path[i]);
        level = inner.get();
    }
    if (!level->objectForKey(path.back())) level->setObjectForKey(std::move(value), path.back());
}

base::ObjectPtr jsonOfModel(const base::Object& model) {
    auto meta = QVModelMeta::metaWithClass(&model.objectClass());
    if (!meta || meta->allPropertyMetas.empty()) return nullptr;
    auto json = base::MutableDictionary::withCapacity(meta->mapper.size());
    for (const QVModelMeta::MapperEntry& entry : meta->mapper) {
        const QVModelPropertyMeta& property = *entry.head;
        if (!property.hasGetter || !property.hasMappedToKey) continue;
        if (base::ObjectPtr value = jsonValueOf(model, property)) store(*json, property, std::move(value));
    }
    // The hook may change the model, as an instance method can.
    if (meta->hasCustomTransformToDictionary &&
        !callTransformHook(const_cast<base::Object&>(model), kQVModelCustomTransformToDictionary, json)) {
        return nullptr;
    }
    return json;
}

base::ObjectPtr jsonObjectOf(const base::ObjectPtr& object) {
    if (!object) return nullptr;
    switch (object->valueKind()) {
    case base::ValueKind::Null:
    case base::ValueKind::String:
    case base::ValueKind::Number: return object;
    case base::ValueKind::Dictionary: {
        if (base::Json::isValidJSONObject(object)) return object;
        const auto& dictionary = static_cast<const base::Dictionary&>(*object);
        auto converted = base::MutableDictionary::withCapacity(dictionary.count());
        dictionary.enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
            base::ObjectPtr text = base::is<base::String>(key) ? key : base::String::make(key->description());
            base::ObjectPtr convertedValue = jsonObjectOf(value);
            converted->setObjectForKey(convertedValue ? convertedValue : base::Null::null(), text);
        });
        return converted;
    }
    case base::ValueKind::Set: {
        auto objects = static_cast<const base::Set&>(*object).allObjects();
        base::ObjectPtr array = base::Array::make(objects);
        return jsonArrayOf(array, objects);
    }
    case base::ValueKind::Array: return jsonArrayOf(object, static_cast<const base::Array&>(*object).objects());
    case base::ValueKind::Date:
        return base::String::make(outputDateFormatter().stringFromDate(static_cast<const base::Date&>(*object)));
    case base::ValueKind::Data: return nullptr;
    default: break;
    }
    if (auto url = base::as<base::URL>(object)) return base::String::make(url->absoluteString());
    if (auto attributed = base::as<typeset::AttributedString>(object)) return base::String::make(attributed->string());
    return jsonOfModel(*object);
}

} // namespace

base::ObjectPtr QVModelToJSONObjectRecursive(const base::ObjectPtr& object) { return jsonObjectOf(object); }

base::ObjectPtr modelToJSONObject(const base::Object& model) {
    base::ObjectPtr self = model.self();
    base::ObjectPtr json = self ? jsonObjectOf(self) : jsonOfModel(model);
    if (!json) return nullptr;
    base::ValueKind kind = json->valueKind();
    return kind == base::ValueKind::Array || kind == base::ValueKind::Dictionary ? json : nullptr;
}

std::shared_ptr<base::Data> modelToJSONData(const base::Object& model) {
    base::ObjectPtr json = modelToJSONObject(model);
    if (!json) return nullptr;
    auto text = base::Json::write(json);
    if (!text.ok()) return nullptr;
    return base::Data::make(std::string_view(text.value()));
}

std::shared_ptr<base::String> modelToJSONString(const base::Object& model) {
    auto data = modelToJSONData(model);
    if (!data || data->empty()) return nullptr;
    return base::String::fromUtf8Data(*data);
}
