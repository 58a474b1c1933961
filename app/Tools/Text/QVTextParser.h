#pragma once

#include <cstddef>

#include "platform/base/Range.h"

namespace typeset {
class AttributedString;
}

// Rewrites an attributed string in place before it is laid out (emoticon codes
// into images, markup into styles). One parser may serve many views.
class QVTextParser {
public:
    virtual ~QVTextParser() = default;

    // True when the parser worked on the text (it may have changed). A given
    // selection follows the parser's replacements; parsers that change no
    // character leave it alone.
    virtual bool parseText(typeset::AttributedString& text, base::Range* selectedRange) = 0;
};

// Where a selection goes when `replaced` is replaced by `newLength` characters.
base::Range QVTextParserSelectionAfterReplacement(base::Range replaced, std::size_t newLength, base::Range selection);
