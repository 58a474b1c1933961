#include "app/Tools/Category/DictionaryQVAdd.h"

#include <spdlog/spdlog.h>

#include "app/Tools/Category/QVXMLDictionaryParser.h"
#include "platform/base/Array.h"
#include "platform/base/Data.h"
#include "platform/base/Json.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"
#include "platform/base/StringCompare.h"

namespace {

std::string sortText(const base::ObjectPtr& key) {
    if (auto text = base::as<base::String>(key)) return text->utf8();
    return base::describe(key);
}

std::optional<std::string> encodeDictionaryJson(const base::Dictionary& dictionary, bool pretty) {
    // The writer takes a shared pointer; a dictionary on the stack is copied.
    base::ObjectPtr object = dictionary.self();
    if (!object) object = dictionary.immutableCopy();
    if (!base::Json::isValidJSONObject(object)) return std::nullopt;
    auto text = base::Json::write(object, {.prettyPrinted = pretty});
    if (!text.ok()) return std::nullopt;
    return std::move(text).value();
}

std::shared_ptr<base::Dictionary> rootOf(QVXMLDictionaryParser::Result result) {
    if (result.error) spdlog::warn("dictionaryWithXML: {}", result.error->description());
    return result.root;
}

} // namespace

std::shared_ptr<base::Array> allKeysSorted(const base::Dictionary& dictionary) {
    auto keys = base::Array::make(dictionary.allKeys());
    return keys->sortedArrayUsingComparator([](const base::ObjectPtr& a, const base::ObjectPtr& b) {
        return base::caseInsensitiveCompare(sortText(a), sortText(b)) < 0;
    });
}

std::shared_ptr<base::Array> allValuesSortedByKeys(const base::Dictionary& dictionary) {
    std::vector<base::ObjectPtr> values;
    for (const auto& key : allKeysSorted(dictionary)->objects()) {
        if (auto value = dictionary.objectForKey(*key)) values.push_back(std::move(value));
    }
    return base::Array::make(std::move(values));
}

bool containsObjectForKey(const base::Dictionary& dictionary, const base::Object& key) {
    return dictionary.objectForKey(key) != nullptr;
}

bool containsObjectForKey(const base::Dictionary& dictionary, std::string_view key) {
    return dictionary.objectForKey(key) != nullptr;
}

std::shared_ptr<base::MutableDictionary> entriesForKeys(const base::Dictionary& dictionary, const base::Array& keys) {
    auto entries = base::MutableDictionary::make();
    for (const auto& key : keys.objects()) {
        if (auto value = dictionary.objectForKey(*key)) entries->setObjectForKey(std::move(value), key);
    }
    return entries;
}

std::optional<std::string> jsonStringEncoded(const base::Dictionary& dictionary) {
    return encodeDictionaryJson(dictionary, false);
}

std::optional<std::string> jsonPrettyStringEncoded(const base::Dictionary& dictionary) {
    return encodeDictionaryJson(dictionary, true);
}

std::shared_ptr<base::Dictionary> dictionaryWithXML(std::string_view text) {
    return rootOf(QVXMLDictionaryParser::parseText(text));
}

std::shared_ptr<base::Dictionary> dictionaryWithXML(const base::Data& bytes) {
    return rootOf(QVXMLDictionaryParser::parseData(bytes.view()));
}

std::shared_ptr<base::Dictionary> dictionaryWithXML(const base::ObjectPtr& document) {
    if (auto text = base::as<base::String>(document)) return dictionaryWithXML(text->view());
    if (auto bytes = base::as<base::Data>(document)) return dictionaryWithXML(*bytes);
    return nullptr;
}

base::ObjectPtr popObjectForKey(base::MutableDictionary& dictionary, const base::Object& key) {
    base::ObjectPtr value = dictionary.objectForKey(key);
    if (value) dictionary.removeObjectForKey(key);
    return value;
}

base::ObjectPtr popObjectForKey(base::MutableDictionary& dictionary, std::string_view key) {
    base::ObjectPtr value = dictionary.objectForKey(key);
    if (value) dictionary.removeObjectForKey(key);
    return value;
}

std::shared_ptr<base::MutableDictionary> popEntriesForKeys(base::MutableDictionary& dictionary,
                                                           const base::Array& keys) {
    auto popped = base::MutableDictionary::make();
    for (const auto& key : keys.objects()) {
        if (auto value = popObjectForKey(dictionary, *key)) popped->setObjectForKey(std::move(value), key);
    }
    return popped;
}
