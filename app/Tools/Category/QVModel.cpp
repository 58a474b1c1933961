#include "app/Tools/Category/QVModel.h"

#include "app/Tools/Category/QVModelConversion.h"
#include "app/Tools/Category/QVModelHooks.h"
#include "app/Tools/Category/QVModelMeta.h"
#include "app/Tools/Category/QVModelTextReader.h"
#include "platform/base/Class.h"
#include "platform/base/Json.h"
#include "platform/base/Values.h"

namespace {

// The JSON text a String or Data holds; false for other inputs.
bool jsonTextOf(const base::ObjectPtr& json, std::string_view& text) {
    if (!json) return false;
    switch (json->valueKind()) {
    case base::ValueKind::String: text = static_cast<const base::String&>(*json).view(); return true;
    case base::ValueKind::Data: text = static_cast<const base::Data&>(*json).view(); return true;
    default: return false;
    }
}

// A dictionary given as it is, or read from JSON text; null otherwise.
std::shared_ptr<base::Dictionary> dictionaryWithJSON(const base::ObjectPtr& json) {
    if (auto dictionary = base::as<base::Dictionary>(json)) return dictionary;
    std::string_view text;
    if (!jsonTextOf(json, text)) return nullptr;
    auto parsed = base::Json::parse(text);
    return parsed.ok() ? base::as<base::Dictionary>(parsed.value()) : nullptr;
}

} // namespace

base::ObjectPtr modelWithJSON(const base::Class& cls, const base::ObjectPtr& json) {
    std::string_view text;
    if (jsonTextOf(json, text)) return modelWithJSON(cls, text);
    return modelWithDictionary(cls, json);
}

base::ObjectPtr modelWithJSON(const base::Class& cls, std::string_view json) {
    return QVModelTextReader::modelWithClass(cls, json);
}

base::ObjectPtr modelWithDictionary(const base::Class& cls, const base::ObjectPtr& dictionary) {
    auto values = base::as<base::Dictionary>(dictionary);
    if (!values) return nullptr;
    auto meta = QVModelMeta::metaWithClass(&cls);
    const base::Class* chosen = &cls;
    if (meta && meta->hasCustomClassFromDictionary) {
        if (const base::Class* custom = callCustomClassForDictionary(cls, values)) chosen = custom;
    }
    base::ObjectPtr model = chosen->createInstance();
    if (!model || !modelSetWithDictionary(*model, values)) return nullptr;
    return model;
}

bool modelSetWithJSON(base::Object& model, const base::ObjectPtr& json) {
    return modelSetWithDictionary(model, dictionaryWithJSON(json));
}

bool modelSetWithJSON(base::Object& model, std::string_view json) {
    auto parsed = base::Json::parse(json);
    return parsed.ok() && modelSetWithDictionary(model, parsed.value());
}

bool modelSetWithDictionary(base::Object& model, const base::ObjectPtr& dictionary) {
    auto values = base::as<base::Dictionary>(dictionary);
    if (!values) return false;
    auto meta = QVModelMeta::metaWithClass(&model.objectClass());
    if (!meta || meta->keyMappedCount == 0) return false;
    return QVModelFill(model, *meta, values);
}

std::shared_ptr<base::MutableArray> modelArrayWithClassJson(const base::Class* cls, const base::ObjectPtr& json) {
    if (!cls) return nullptr;
    std::string_view text;
    if (jsonTextOf(json, text)) return modelArrayWithClassJson(cls, text);
    return modelArrayWithClassArray(cls, json);
}

std::shared_ptr<base::MutableArray> modelArrayWithClassJson(const base::Class* cls, std::string_view json) {
    if (!cls) return nullptr;
    return QVModelTextReader::modelArrayWithClass(*cls, json);
}

std::shared_ptr<base::MutableArray> modelArrayWithClassArray(const base::Class* cls, const base::ObjectPtr& array) {
    auto elements = base::as<base::Array>(array);
    if (!cls || !elements) return nullptr;
    auto models = base::MutableArray::withCapacity(elements->count());
    for (const base::ObjectPtr& element : *elements) {
        if (!base::is<base::Dictionary>(element)) continue;
        if (auto model = modelWithDictionary(*cls, element)) models->addObject(std::move(model));
    }
    return models;
}

std::shared_ptr<base::MutableDictionary> modelDictionaryWithClassJson(const base::Class* cls,
                                                                      const base::ObjectPtr& json) {
    if (!cls) return nullptr;
    std::string_view text;
    if (jsonTextOf(json, text)) return modelDictionaryWithClassJson(cls, text);
    return modelDictionaryWithClassDictionary(cls, json);
}

std::shared_ptr<base::MutableDictionary> modelDictionaryWithClassJson(const base::Class* cls, std::string_view json) {
    if (!cls) return nullptr;
    return QVModelTextReader::modelDictionaryWithClass(*cls, json);
}

std::shared_ptr<base::MutableDictionary> modelDictionaryWithClassDictionary(const base::Class* cls,
                                                                            const base::ObjectPtr& dictionary) {
    auto entries = base::as<base::Dictionary>(dictionary);
    if (!cls || !entries) return nullptr;
    auto models = base::MutableDictionary::withCapacity(entries->count());
    entries->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
        if (!base::is<base::String>(key)) return;
        if (auto model = modelWithDictionary(*cls, value)) models->setObjectForKey(std::move(model), key);
    });
    return models;
}
