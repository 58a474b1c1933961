#pragma once

#include "platform/base/Dictionary.h"

namespace base::detail {

// Direct access to a dictionary's table for the readers that build
// dictionaries from text and for copies: they insert keys that are already
// immutable, skipping the copy (and the hash) a public insert makes.
struct DictionaryAccess {
    static OrderedTable& table(Dictionary& dictionary) { return dictionary.table_; }
    static const OrderedTable& table(const Dictionary& dictionary) { return dictionary.table_; }
};

} // namespace base::detail
