#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Range.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Size.h"
#include "platform/typeset/TextAttributes.h"

namespace gfx {
class Context;
}

namespace typeset {

class Font;
class RunDelegate;

// Typographic extent of a stretch of glyphs.
struct TypographicBounds {
    double width = 0;
    double ascent = 0;   // positive, above the baseline
    double descent = 0;  // positive, below the baseline
    double leading = 0;
};

// A glyph run of a typeset line: consecutive glyphs of one font, one set of
// attributes, one script and one direction. Immutable; safe to read from any
// thread. Positions are relative to the line's origin (x along the line, y up
// from the baseline); string indices are UTF-16 offsets into the typeset text.
//
// Glyph data can be read whole (glyphs(), positions(), ...) or for a glyph
// range into caller buffers (getGlyphs(range, out), ...; a range of length 0
// means to the end of the run). attributes() are the text's attributes with
// the font replaced by the font actually used (after fallback).
class TypesetRun {
public:
    struct Data {
        std::shared_ptr<const Font> font;
        TextAttributes attributes;
        std::shared_ptr<const RunDelegate> delegate;
        base::Range stringRange;
        bool rightToLeft = false;
        std::uint8_t bidiLevel = 0;
        std::vector<std::uint32_t> glyphs;
        std::vector<gfx::Point> positions;
        std::vector<gfx::Size> advances;
        std::vector<std::size_t> stringIndices;
        double ascent = 0, descent = 0, leading = 0;
        bool truncationToken = false;  // glyphs of a truncated line's token
    };
    explicit TypesetRun(Data data);

    std::size_t glyphCount() const { return data_.glyphs.size(); }
    const std::vector<std::uint32_t>& glyphs() const { return data_.glyphs; }
    const std::vector<gfx::Point>& positions() const { return data_.positions; }
    const std::vector<gfx::Size>& advances() const { return data_.advances; }
    const std::vector<std::size_t>& stringIndices() const { return data_.stringIndices; }
    // Copy the glyph range's data into `out` (room for range.length values, or
    // for the rest of the run when range.length is 0); the count copied.
    std::size_t getGlyphs(base::Range range, std::uint32_t* out) const;
    std::size_t getPositions(base::Range range, gfx::Point* out) const;
    std::size_t getAdvances(base::Range range, gfx::Size* out) const;
    std::size_t getStringIndices(base::Range range, std::size_t* out) const;

    base::Range stringRange() const { return data_.stringRange; }
    const TextAttributes& attributes() const { return data_.attributes; }
    const std::shared_ptr<const Font>& font() const { return data_.font; }
    const std::shared_ptr<const RunDelegate>& delegate() const { return data_.delegate; }
    bool isRightToLeft() const { return data_.rightToLeft; }
    bool isTruncationToken() const { return data_.truncationToken; }
    std::uint8_t bidiLevel() const { return data_.bidiLevel; }
    // Identity: runs are never transformed.
    gfx::AffineTransform textMatrix() const { return {}; }

    // Width of a glyph range (length 0: to the end) and the run's ascent,
    // descent and leading (a delegate's metrics for a delegate run).
    TypographicBounds typographicBounds(base::Range glyphRange = {}) const;
    double width() const { return width_; }
    // Where the run starts on its line.
    double x() const { return data_.positions.empty() ? 0 : data_.positions.front().x; }
    // The ink box of a glyph range, relative to the line origin, y up.
    gfx::Rect imageBounds(base::Range glyphRange = {}) const;

    // Draws a glyph range with the line's origin at `lineOrigin` in the
    // context's (y-down) coordinates, in the run's colour (black when none),
    // stroked as the stroke attributes say, through the context's effects.
    void draw(gfx::Context& context, gfx::Point lineOrigin, base::Range glyphRange = {}) const;

private:
    base::Range clampRange(base::Range range) const;

    Data data_;
    double width_ = 0;
};

using TypesetRunPtr = std::shared_ptr<const TypesetRun>;

} // namespace typeset
