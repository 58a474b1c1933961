#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace typeset {

class Font;

// A shaped glyph: its index in the run's font, its pen position relative to the
// start of the line (points, y up from the baseline) and the byte offset of the
// first character it draws.
struct Glyph {
    std::uint32_t index = 0;
    double x = 0;
    double y = 0;
    double advance = 0;
    std::size_t cluster = 0;
};

// Consecutive glyphs drawn with one font.
struct GlyphRun {
    std::shared_ptr<const Font> font;
    std::vector<Glyph> glyphs;
    double x = 0;      // where the run starts on the line
    double width = 0;  // sum of advances
    std::size_t textStart = 0;  // byte range of the text it draws
    std::size_t textEnd = 0;
};

} // namespace typeset
