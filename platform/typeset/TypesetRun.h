#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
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

class TypesetRun;
using TypesetRunPtr = std::shared_ptr<const TypesetRun>;

// What a run is set in: the text's attributes with the font replaced by the
// font actually used (after fallback), the run delegate, the metrics and the
// bidi level. Shared by every run cut from one shaped item.
struct TypesetRunStyle {
    std::shared_ptr<const Font> font;
    TextAttributes attributes;
    std::shared_ptr<const RunDelegate> delegate;
    std::uint8_t level = 0;
    double ascent = 0, descent = 0, leading = 0;
};

// The glyph data of the runs of a block, one array each.
struct TypesetRunGlyphs {
    std::vector<std::uint32_t> glyphs;
    std::vector<gfx::Point> positions;
    std::vector<gfx::Size> advances;
    std::vector<std::size_t> stringIndices;
};

// A glyph run of a typeset line: consecutive glyphs of one font, one set of
// attributes, one script and one direction. Immutable; safe to read from any
// thread. Positions are relative to the line's origin (x along the line, y up
// from the baseline); string indices are UTF-16 offsets into the typeset text.
//
// Runs are made in blocks (TypesetRunBlock), a line's at once: the glyph data
// of all of them lies in one set of arrays and each run views its stretch;
// its style is shared with the shaping it was cut from. Glyph data can be
// read whole (glyphs(), positions(), ...: views valid as long as the run) or
// for a glyph range into caller buffers (getGlyphs(range, out), ...; a range
// of length 0 means to the end of the run).
class TypesetRun {
public:
    using StylePtr = std::shared_ptr<const TypesetRunStyle>;

    // Records live in their block; a copy would outlive the glyphs it views.
    TypesetRun(const TypesetRun&) = delete;
    TypesetRun& operator=(const TypesetRun&) = delete;
    TypesetRun(TypesetRun&&) noexcept = default;
    TypesetRun& operator=(TypesetRun&&) noexcept = default;

    std::size_t glyphCount() const { return count_; }
    std::span<const std::uint32_t> glyphs() const { return {data_->glyphs.data() + first_, count_}; }
    std::span<const gfx::Point> positions() const { return {data_->positions.data() + first_, count_}; }
    std::span<const gfx::Size> advances() const { return {data_->advances.data() + first_, count_}; }
    std::span<const std::size_t> stringIndices() const { return {data_->stringIndices.data() + first_, count_}; }
    // Copy the glyph range's data into `out` (room for range.length values, or
    // for the rest of the run when range.length is 0); the count copied.
    std::size_t getGlyphs(base::Range range, std::uint32_t* out) const;
    std::size_t getPositions(base::Range range, gfx::Point* out) const;
    std::size_t getAdvances(base::Range range, gfx::Size* out) const;
    std::size_t getStringIndices(base::Range range, std::size_t* out) const;

    const StylePtr& style() const { return style_; }
    base::Range stringRange() const { return range_; }
    const TextAttributes& attributes() const { return style_->attributes; }
    const std::shared_ptr<const Font>& font() const { return style_->font; }
    const std::shared_ptr<const RunDelegate>& delegate() const { return style_->delegate; }
    bool isRightToLeft() const { return (style_->level & 1) != 0; }
    // Glyphs of a truncated line's token.
    bool isTruncationToken() const { return truncationToken_; }
    std::uint8_t bidiLevel() const { return style_->level; }
    // Identity: runs are never transformed.
    gfx::AffineTransform textMatrix() const { return {}; }

    // Width of a glyph range (length 0: to the end) and the run's ascent,
    // descent and leading (a delegate's metrics for a delegate run).
    TypographicBounds typographicBounds(base::Range glyphRange = {}) const;
    double width() const { return width_; }
    // Where the run starts on its line.
    double x() const { return count_ == 0 ? 0 : positions()[0].x; }
    // The ink box of a glyph range, relative to the line origin, y up.
    gfx::Rect imageBounds(base::Range glyphRange = {}) const;

    // Draws a glyph range with the line's origin at `lineOrigin` in the
    // context's (y-down) coordinates, in the run's colour (black when none),
    // stroked as the stroke attributes say, through the context's effects.
    void draw(gfx::Context& context, gfx::Point lineOrigin, base::Range glyphRange = {}) const;

private:
    friend class TypesetRunBlock;
    TypesetRun(StylePtr style, base::Range range, bool truncationToken)
        : style_(std::move(style)), range_(range), truncationToken_(truncationToken) {}
    base::Range clampRange(base::Range range) const;

    StylePtr style_;
    base::Range range_;
    const TypesetRunGlyphs* data_ = nullptr;
    std::uint32_t first_ = 0, count_ = 0;
    double width_ = 0;
    bool truncationToken_ = false;
};

// Makes the runs of a line in one block: the records in one array and the
// glyph data of all of them in one array each, so a line of thousands of
// short runs (attachments, mixed fonts) takes a handful of allocations. The
// runs handed out share the block; it goes when the last of them does.
//
//   reserve(runs, glyphs)
//   beginRun(style, stringRange), then addGlyph(...) for each of its glyphs, in order
//   finish()     the runs in the order begun
class TypesetRunBlock {
public:
    TypesetRunBlock();
    void reserve(std::size_t runs, std::size_t glyphs);
    void beginRun(TypesetRun::StylePtr style, base::Range stringRange, bool truncationToken = false);
    void addGlyph(std::uint32_t glyph, gfx::Point position, gfx::Size advance, std::size_t stringIndex) {
        storage_->glyphs.push_back(glyph);
        storage_->positions.push_back(position);
        storage_->advances.push_back(advance);
        storage_->stringIndices.push_back(stringIndex);
    }
    std::vector<TypesetRunPtr> finish();

private:
    struct Storage : TypesetRunGlyphs {
        std::vector<TypesetRun> runs;
    };
    std::shared_ptr<Storage> storage_;
};

} // namespace typeset
