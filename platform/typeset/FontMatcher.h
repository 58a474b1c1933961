#pragma once

#include <memory>
#include <string_view>

#include "platform/typeset/FontWeight.h"

namespace typeset {

class FontFace;

// Finds installed fonts through fontconfig. Han characters prefer the
// Simplified Chinese forms, the script the app's users read.
class FontMatcher {
public:
    // The best installed face for a family name (fontconfig substitutes a close one
    // when the family is missing); nothing only when no font is installed at all.
    static std::shared_ptr<FontFace> match(std::string_view family, FontWeight weight);
    // A face that has a glyph for `codepoint`, preferring a colour face when asked;
    // nothing when no installed font covers it.
    static std::shared_ptr<FontFace> fallback(char32_t codepoint, FontWeight weight, bool preferColor);
};

} // namespace typeset
