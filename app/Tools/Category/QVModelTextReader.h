#pragma once

// Fills models straight from JSON text, without building the dictionaries
// and arrays in between, wherever that gives the same models as reading a
// dictionary first and filling from it: the grammar is the JSON reader's
// own, and each value is converted by the same rules. Where a class needs
// the dictionary itself (key paths, candidate keys, class choice or
// transform hooks) or a value kind has no direct conversion, that part of
// the text is read into values and handed to the dictionary path. A key
// given twice in one object sends the whole text down the dictionary path.

#include <memory>
#include <string_view>

#include "platform/base/Object.h"

namespace base {
class Class;
class MutableArray;
class MutableDictionary;
} // namespace base

class QVModelTextReader {
public:
    // The model of modelWithJSON.
    static base::ObjectPtr modelWithClass(const base::Class& cls, std::string_view json);
    // The models of modelArrayWithClassJson and modelDictionaryWithClassJson.
    static std::shared_ptr<base::MutableArray> modelArrayWithClass(const base::Class& cls, std::string_view json);
    static std::shared_ptr<base::MutableDictionary> modelDictionaryWithClass(const base::Class& cls,
                                                                             std::string_view json);
};
