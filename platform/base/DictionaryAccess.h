#pragma once

#include "platform/base/Dictionary.h"

namespace base::detail {

// Direct access to a dictionary's table for the readers that build
// dictionaries from text: they insert keys that are already immutable
// strings, skipping the copy a public insert makes.
struct DictionaryAccess {
    static OrderedTable& table(Dictionary& dictionary) { return dictionary.table_; }
};

} // namespace base::detail
