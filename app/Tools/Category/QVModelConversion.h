#pragma once

// Converting one JSON value into one property, as the mapper does whichever
// way the value arrives (from a dictionary or straight from JSON text).

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Object.h"

namespace base {
class Class;
class Date;
class Dictionary;
class Number;
} // namespace base

class QVModelMeta;
class QVModelPropertyMeta;

// A number from a JSON value: numbers as they are; texts through the table
// of true/false/null words, then as a decimal (when they hold a full stop)
// or an integer reading; null for anything else.
std::shared_ptr<base::Number> QVModelNumberFromValue(const base::ObjectPtr& value);
std::shared_ptr<base::Number> QVModelNumberFromText(std::string_view text);

// A date from a text by its length and pattern; null when none fits.
std::shared_ptr<base::Date> QVModelDateFromText(std::string_view text);

// Sets a C number property (bool, integers, floats) from a number, or to 0
// when there is none.
void QVModelSetCNumber(base::Object& model, const QVModelPropertyMeta& meta, const base::Number* number);

// Sets one JSON value into one property, or leaves it unchanged when the
// value does not convert.
void QVModelSetPropertyValue(base::Object& model, const base::ObjectPtr& value, const QVModelPropertyMeta& meta);

// A new instance of `cls` (or of the class its modelCustomClassForDictionary
// picks when `askHook`) filled from `dictionary`, whatever the fill reports;
// null when the class cannot make instances.
base::ObjectPtr QVModelNewFilledInstance(const base::Class& cls, bool askHook,
                                         const std::shared_ptr<base::Dictionary>& dictionary);

// Fills `model` (whose class meta is `meta`) from a dictionary; the fill's
// result as modelSetWithDictionary gives it.
bool QVModelFill(base::Object& model, const QVModelMeta& meta, const std::shared_ptr<base::Dictionary>& dictionary);

// Any object to a JSON-ready object (a model through its meta); null when
// it gives nothing.
base::ObjectPtr QVModelToJSONObjectRecursive(const base::ObjectPtr& object);

// Any object to its description text, nested values indented.
std::string QVModelDescription(const base::ObjectPtr& object);
