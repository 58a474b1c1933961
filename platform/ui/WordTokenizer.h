#pragma once

#include <optional>
#include <string>

#include "platform/base/Range.h"

namespace ui {

// Words of a text by ICU's word break rules (dictionary-based for Han, so
// "你好世界" gives two words). Offsets are UTF-16 code units.
class WordTokenizer {
public:
    enum class Direction { Forward, Backward };

    // The word holding the character after `offset` (Forward) or the one
    // before it (Backward); nothing when that character is no part of a word
    // (space, punctuation) or lies outside the text.
    static std::optional<base::Range> rangeEnclosingPosition(const std::u16string& text, std::size_t offset,
                                                             Direction direction);
};

} // namespace ui
