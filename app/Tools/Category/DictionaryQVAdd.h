#pragma once

// Helpers on dictionaries: sorted keys and values, picking entries, JSON
// text, reading XML, and removing entries while taking them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Object.h"

namespace base {
class Array;
class Data;
class Dictionary;
class MutableDictionary;
} // namespace base

// The keys sorted by case-insensitive comparison (keys that are not texts by
// their descriptions).
std::shared_ptr<base::Array> allKeysSorted(const base::Dictionary& dictionary);
// The values in the order of allKeysSorted.
std::shared_ptr<base::Array> allValuesSortedByKeys(const base::Dictionary& dictionary);
bool containsObjectForKey(const base::Dictionary& dictionary, const base::Object& key);
bool containsObjectForKey(const base::Dictionary& dictionary, std::string_view key);
// The entries whose keys are listed and present.
std::shared_ptr<base::MutableDictionary> entriesForKeys(const base::Dictionary& dictionary, const base::Array& keys);

// Compact or pretty JSON text; nothing when the dictionary is no valid JSON
// object. Keys keep the dictionary's order.
std::optional<std::string> jsonStringEncoded(const base::Dictionary& dictionary);
std::optional<std::string> jsonPrettyStringEncoded(const base::Dictionary& dictionary);

// The root dictionary of an XML document (see QVXMLDictionaryParser): text
// is read as UTF-8, bytes in the encoding they declare. A document that
// fails part way gives what was read before the failure (the failure is
// logged); null when no root element was read.
std::shared_ptr<base::Dictionary> dictionaryWithXML(std::string_view text);
std::shared_ptr<base::Dictionary> dictionaryWithXML(const base::Data& bytes);
// A text or bytes as above; null for any other object.
std::shared_ptr<base::Dictionary> dictionaryWithXML(const base::ObjectPtr& document);

// The key's value, removed; null for a missing key.
base::ObjectPtr popObjectForKey(base::MutableDictionary& dictionary, const base::Object& key);
base::ObjectPtr popObjectForKey(base::MutableDictionary& dictionary, std::string_view key);
// The entries of the listed keys that were present, removed.
std::shared_ptr<base::MutableDictionary> popEntriesForKeys(base::MutableDictionary& dictionary,
                                                           const base::Array& keys);
