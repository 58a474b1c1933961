#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include <cairo.h>

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"

namespace gfx {
class Context;
}

namespace typeset {

class Font;

enum class GlyphDrawingMode { Fill, Stroke, FillStroke, Invisible };

struct GlyphStyle {
    GlyphDrawingMode mode = GlyphDrawingMode::Fill;
    gfx::Color fill = gfx::Color::blackColor();
    bool useContextFill = false;  // ignore `fill`, use the context's fill colour
    gfx::Color stroke = gfx::Color::blackColor();
    double strokeWidth = 1;
    // Applied to each glyph about its own origin (a quarter turn for upright
    // glyphs in vertical text, for example); none when unset.
    std::optional<gfx::AffineTransform> glyphTransform;
};

// Sets the face and size on `cr` with the options every glyph drawing uses:
// unhinted outlines at the shaper's positions, grey antialiasing.
void setGlyphFont(cairo_t* cr, cairo_font_face_t* face, double size);

// Draws glyphs of a font at baseline points in the context's (y-down)
// coordinates, through the context's blend mode, alpha and shadow. Colour
// glyphs (emoji) draw as their images whatever the mode asks, except Invisible.
void drawGlyphs(gfx::Context& context, const Font& font, const std::uint32_t* glyphs, const gfx::Point* points,
                std::size_t count, const GlyphStyle& style);

// The ink box of glyphs at positions relative to a baseline origin (y up).
gfx::Rect glyphInkBounds(const Font& font, const std::uint32_t* glyphs, const gfx::Point* positions, std::size_t count);

} // namespace typeset
