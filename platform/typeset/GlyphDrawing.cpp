#include "platform/typeset/GlyphDrawing.h"

#include <cairo.h>
#include <vector>

#include "platform/gfx/Context.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/FontFace.h"
#include "platform/typeset/StrokedGlyphCache.h"

namespace typeset {
namespace {

constexpr std::size_t kLocalGlyphs = 128;

// Made once: every glyph drawing sets them.
const cairo_font_options_t* glyphFontOptions() {
    static const cairo_font_options_t* const options = [] {
        cairo_font_options_t* created = cairo_font_options_create();
        // Positions come from the shaper; hinted metrics would disagree with them.
        cairo_font_options_set_hint_metrics(created, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(created, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(created, CAIRO_ANTIALIAS_GRAY);
        return created;
    }();
    return options;
}

void setGlyphSource(cairo_t* cr, const gfx::Color& color) {
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

} // namespace

void setGlyphFont(cairo_t* cr, cairo_font_face_t* face, double size) {
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_set_font_options(cr, glyphFontOptions());
}

void drawGlyphs(gfx::Context& context, const Font& font, const std::uint32_t* glyphs, const gfx::Point* points,
                std::size_t count, const GlyphStyle& style) {
    if (count == 0 || style.mode == GlyphDrawingMode::Invisible) return;
    // Most runs are short: their glyphs stay on the stack.
    cairo_glyph_t local[kLocalGlyphs];
    std::vector<cairo_glyph_t> heap;
    cairo_glyph_t* list = local;
    if (count > kLocalGlyphs) {
        heap.resize(count);
        list = heap.data();
    }
    for (std::size_t i = 0; i < count; ++i) list[i] = {glyphs[i], points[i].x, points[i].y};
    const gfx::Color fill = style.useContextFill ? context.fillColor() : style.fill;
    const bool color = font.hasColorGlyphs();
    StrokedGlyphCache& cache = StrokedGlyphCache::forThisThread();
    // drawWithEffects brackets the drawing with a save and restore of its own.
    context.drawWithEffects([&](cairo_t* cr) {
        setGlyphFont(cr, font.face()->cairoFace(), font.pointSize());
        auto paint = [&](const cairo_glyph_t* g, int n) {
            if (color || style.mode == GlyphDrawingMode::Fill) {
                setGlyphSource(cr, fill);
                cairo_show_glyphs(cr, g, n);
                return;
            }
            if (cache.draw(cr, font.face()->cairoFace(), font.pointSize(), g, n,
                           style.mode == GlyphDrawingMode::FillStroke, fill, style.stroke, style.strokeWidth))
                return;
            cairo_new_path(cr);
            cairo_glyph_path(cr, g, n);
            if (style.mode == GlyphDrawingMode::FillStroke) {
                setGlyphSource(cr, fill);
                cairo_fill_preserve(cr);
            }
            setGlyphSource(cr, style.stroke);
            cairo_set_line_width(cr, style.strokeWidth);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        };
        if (!style.glyphTransform) {
            paint(list, static_cast<int>(count));
        } else {
            const gfx::AffineTransform& t = *style.glyphTransform;
            cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
            for (std::size_t i = 0; i < count; ++i) {
                const cairo_glyph_t& g = list[i];
                cairo_save(cr);
                cairo_translate(cr, g.x, g.y);
                cairo_transform(cr, &m);
                cairo_glyph_t at{g.index, 0, 0};
                paint(&at, 1);
                cairo_restore(cr);
            }
        }
    });
}

gfx::Rect glyphInkBounds(const Font& font, const std::uint32_t* glyphs, const gfx::Point* positions,
                         std::size_t count) {
    if (count == 0) return gfx::Rect::zero();
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, font.pointSize(), font.pointSize());
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(font.face()->cairoFace(), &size, &identity, options);
    cairo_font_options_destroy(options);
    std::vector<cairo_glyph_t> list(count);
    // Cairo's y grows downwards: flip the positions and the result.
    for (std::size_t i = 0; i < count; ++i) list[i] = {glyphs[i], positions[i].x, -positions[i].y};
    cairo_text_extents_t extents{};
    cairo_scaled_font_glyph_extents(scaled, list.data(), static_cast<int>(count), &extents);
    cairo_scaled_font_destroy(scaled);
    return {extents.x_bearing, -(extents.y_bearing + extents.height), extents.width, extents.height};
}

} // namespace typeset
