#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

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

    // --- The font object
    // The face whose PostScript name is `name` (registered faces first); nothing when none has it.
    static std::shared_ptr<FontFace> matchPostScriptName(std::string_view name);
    // A face of exactly `family` (registered faces first) that is bold and italic as asked,
    // of normal width; nothing when the family has no such face.
    static std::shared_ptr<FontFace> matchStyle(std::string_view family, bool bold, bool italic);
    // fontconfig's application font set becomes these files (the registered ones).
    static void setApplicationFontFiles(const std::vector<std::filesystem::path>& files);
    // Drops remembered answers after the set of fonts changed.
    static void forgetCachedMatches();
};

} // namespace typeset
