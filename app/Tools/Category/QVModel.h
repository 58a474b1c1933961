#pragma once

// JSON to models and back, driven by each model class's runtime description:
// no hand-written parsing. A model is any registered class (QV_CLASS plus
// QV_REGISTER_CLASS) whose properties have both accessors; the mapper fills
// every such property from the JSON key of the same name unless the class
// says otherwise through its hooks.
//
// Hooks a model class may register (all optional; class hooks with
// QV_CLASS_METHOD, instance hooks with QV_METHOD):
//
//   // property name -> "key", "key.path" or an array of such texts (first present wins)
//   static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
//   // property name -> element class (its class object, or its name as text)
//   static std::shared_ptr<base::Dictionary> modelContainerPropertyGenericClass();
//   // the class to create for this dictionary, or null for the receiving one
//   static const base::Class* modelCustomClassForDictionary(const std::shared_ptr<base::Dictionary>& dictionary);
//   // property names never mapped / the only ones mapped
//   static std::shared_ptr<base::Array> modelPropertyBlacklist();
//   static std::shared_ptr<base::Array> modelPropertyWhitelist();
//   // after filling; false makes the fill fail
//   bool modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary);
//   // after building the JSON object; false discards it
//   bool modelCustomTransformToDictionary(const std::shared_ptr<base::MutableDictionary>& dictionary);
//
// Bad input never raises: unreadable JSON, a root of the wrong kind or a
// value of an unexpected kind gives null, false, an unchanged property or a
// skipped element. Reading JSON bytes fills models straight from the text
// where that gives the same models as reading a dictionary first.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Object.h"

namespace base {
class Class;
class Data;
class KeyedArchiver;
class KeyedUnarchiver;
class MutableArray;
class MutableDictionary;
class String;
} // namespace base

// ---- JSON to models ---------------------------------------------------------

// A new model of `cls` (or of the class its modelCustomClassForDictionary
// picks) from JSON given as a dictionary, a String or Data of UTF-8 JSON
// text; null when nothing usable comes of it.
base::ObjectPtr modelWithJSON(const base::Class& cls, const base::ObjectPtr& json);
// The same from JSON text (UTF-8 bytes).
base::ObjectPtr modelWithJSON(const base::Class& cls, std::string_view json);
base::ObjectPtr modelWithDictionary(const base::Class& cls, const base::ObjectPtr& dictionary);

template <class T>
std::shared_ptr<T> modelWithJSON(const base::ObjectPtr& json) {
    return std::dynamic_pointer_cast<T>(modelWithJSON(T::classObject(), json));
}
template <class T>
std::shared_ptr<T> modelWithJSON(std::string_view json) {
    return std::dynamic_pointer_cast<T>(modelWithJSON(T::classObject(), json));
}
template <class T>
std::shared_ptr<T> modelWithDictionary(const base::ObjectPtr& dictionary) {
    return std::dynamic_pointer_cast<T>(modelWithDictionary(T::classObject(), dictionary));
}

// Fills an existing model; true when it was filled.
bool modelSetWithJSON(base::Object& model, const base::ObjectPtr& json);
bool modelSetWithJSON(base::Object& model, std::string_view json);
bool modelSetWithDictionary(base::Object& model, const base::ObjectPtr& dictionary);

// Arrays of models: one model per element that is a dictionary and gives a
// model; null when the class or the array is missing. The Json forms read
// an Array, or a String or Data of JSON text (or take the text directly).
std::shared_ptr<base::MutableArray> modelArrayWithClassJson(const base::Class* cls, const base::ObjectPtr& json);
std::shared_ptr<base::MutableArray> modelArrayWithClassJson(const base::Class* cls, std::string_view json);
std::shared_ptr<base::MutableArray> modelArrayWithClassArray(const base::Class* cls, const base::ObjectPtr& array);

// Dictionaries of models: under each text key, the model its value gives.
std::shared_ptr<base::MutableDictionary> modelDictionaryWithClassJson(const base::Class* cls,
                                                                      const base::ObjectPtr& json);
std::shared_ptr<base::MutableDictionary> modelDictionaryWithClassJson(const base::Class* cls, std::string_view json);
std::shared_ptr<base::MutableDictionary> modelDictionaryWithClassDictionary(const base::Class* cls,
                                                                            const base::ObjectPtr& dictionary);

// ---- models to JSON, copying, coding, comparison ----------------------------

// A Dictionary (or an Array for an array receiver) ready for JSON writing,
// or null.
base::ObjectPtr modelToJSONObject(const base::Object& model);
std::shared_ptr<base::Data> modelToJSONData(const base::Object& model);
std::shared_ptr<base::String> modelToJSONString(const base::Object& model);

// A new instance with every property copied (objects by reference).
base::ObjectPtr modelCopy(const base::Object& model);
// Every property under its name; nothing without a coder.
void modelEncodeWithCoder(const base::Object& model, base::KeyedArchiver* coder);
// Every property read back; returns the receiver.
base::Object& modelInitWithCoder(base::Object& model, base::KeyedUnarchiver* coder);
std::uint64_t modelHash(const base::Object& model);
bool modelIsEqual(const base::Object& model, const base::Object* other);
// A readable multi-line text: class, address and every property by name.
std::string modelDescription(const base::Object& model);
