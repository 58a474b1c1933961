#pragma once

#include <cairo.h>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "platform/gfx/Color.h"

namespace typeset {

// Outlined glyphs (filled, then stroked on both sides of the outline) drawn
// from masks rendered once per glyph, size, scale, stroke and quarter-pixel
// phase: stroking the same outlines again for every line is what outlined
// text costs. Each thread draws from its own cache (forThisThread()), so a
// mask is never read by two threads; a cache is bounded by bytes and drops
// the least recently used masks first. Contexts the masks cannot stand for
// (rotated or skewed, vector targets, dashes, unusual operators) are left to
// the caller, which strokes the outlines itself.
struct StrokedGlyphKey {
    cairo_font_face_t* face = nullptr;
    double size = 0;
    double scaleX = 1, scaleY = 1;  // user space to device pixels
    double strokeWidth = 0;         // user space
    int join = 0;                   // cairo_line_join_t
    std::uint32_t glyph = 0;
    std::uint8_t phaseX = 0, phaseY = 0;  // in 1 / kPhases of a pixel
    bool filled = false;

    bool operator==(const StrokedGlyphKey&) const = default;
};

// One glyph's coverage, immutable: the fill (when asked for) and the stroke,
// both with their top left `left`, `top` pixels from the glyph origin's pixel.
class StrokedGlyphMask {
public:
    StrokedGlyphMask(cairo_font_face_t* face, cairo_surface_t* fill, cairo_surface_t* stroke, int left, int top);
    ~StrokedGlyphMask();
    StrokedGlyphMask(const StrokedGlyphMask&) = delete;
    StrokedGlyphMask& operator=(const StrokedGlyphMask&) = delete;

    cairo_surface_t* fill() const { return fill_; }  // null when not asked for or blank
    cairo_surface_t* stroke() const { return stroke_; }  // null for a blank glyph
    int left() const { return left_; }
    int top() const { return top_; }
    std::size_t bytes() const { return bytes_; }

private:
    cairo_font_face_t* face_;  // held so its address is not reused while keyed by it
    cairo_surface_t* fill_;
    cairo_surface_t* stroke_;
    int left_, top_;
    std::size_t bytes_ = 0;
};

struct StrokedGlyphKeyHash {
    std::size_t operator()(const StrokedGlyphKey& key) const;
};

class StrokedGlyphCache {
public:
    static constexpr int kPhases = 4;
    static constexpr std::size_t kDefaultByteLimit = 4u << 20;

    explicit StrokedGlyphCache(std::size_t byteLimit = kDefaultByteLimit);
    StrokedGlyphCache(const StrokedGlyphCache&) = delete;
    StrokedGlyphCache& operator=(const StrokedGlyphCache&) = delete;

    // The calling thread's cache.
    static StrokedGlyphCache& forThisThread();

    // Fills (when `filled`) then strokes the glyphs at their user-space points
    // through the context's current operator and clip, as a fill and a stroke
    // of their outlines with a round join would. False, having drawn nothing,
    // when the context or glyphs are not ones masks can stand for, or when the
    // cache is disabled.
    bool draw(cairo_t* cr, cairo_font_face_t* face, double size, const cairo_glyph_t* glyphs, int count,
              bool filled, const gfx::Color& fill, const gfx::Color& stroke, double strokeWidth);

    // The mask for a key, rendered on a miss; null when the glyph is too large
    // to keep as a mask.
    std::shared_ptr<const StrokedGlyphMask> mask(const StrokedGlyphKey& key);

    // Off: draw() always declines (to compare with direct stroking).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setByteLimit(std::size_t limit);
    void clear();
    std::size_t bytes() const { return bytes_; }
    std::size_t count() const { return entries_.size(); }
    bool contains(const StrokedGlyphKey& key) const { return entries_.count(key) != 0; }

private:
    struct Entry {
        std::shared_ptr<const StrokedGlyphMask> mask;
        std::list<StrokedGlyphKey>::iterator age;
    };
    void trim();

    std::unordered_map<StrokedGlyphKey, Entry, StrokedGlyphKeyHash> entries_;
    std::list<StrokedGlyphKey> ages_;  // most recently used first
    std::size_t bytes_ = 0;
    std::size_t byteLimit_;
    bool enabled_ = true;
};

} // namespace typeset
