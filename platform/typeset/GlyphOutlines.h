#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Path.h"
#include "platform/gfx/Point.h"

namespace typeset {

class Font;
class TextLine;

// The outline of one shaped glyph, placed where the line draws it.
struct GlyphOutline {
    std::shared_ptr<const Font> font;
    std::uint32_t glyph = 0;
    gfx::Point position;  // the pen position, y growing downwards
    gfx::Path path;       // already moved to `position`
};

// A glyph's outline at the font's size, pen at the origin, y growing downwards.
gfx::Path glyphOutline(const Font& font, std::uint32_t glyph);

// Every glyph of the line, each at its run's font and position, with the
// baseline's left end at `baseline`. Glyphs without outlines (colour bitmaps,
// spaces) come with empty paths.
std::vector<GlyphOutline> glyphOutlines(const TextLine& line, gfx::Point baseline = {});

// All the line's outlines as one path.
gfx::Path lineOutline(const TextLine& line, gfx::Point baseline = {});

} // namespace typeset
