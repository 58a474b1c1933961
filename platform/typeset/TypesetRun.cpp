#include "platform/typeset/TypesetRun.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

#include "platform/gfx/ColorObject.h"
#include "platform/gfx/Context.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/FontFace.h"
#include "platform/typeset/GlyphDrawing.h"
#include "platform/typeset/RunDelegate.h"

namespace typeset {

TypesetRunBlock::TypesetRunBlock() : storage_(std::make_shared<Storage>()) {}

void TypesetRunBlock::reserve(std::size_t runs, std::size_t glyphs) {
    storage_->runs.reserve(runs);
    storage_->glyphs.reserve(glyphs);
    storage_->positions.reserve(glyphs);
    storage_->advances.reserve(glyphs);
    storage_->stringIndices.reserve(glyphs);
}

void TypesetRunBlock::beginRun(TypesetRun::StylePtr style, base::Range stringRange, bool truncationToken) {
    TypesetRun run(std::move(style), stringRange, truncationToken);
    // The run's first glyph, until finish() counts them.
    run.first_ = static_cast<std::uint32_t>(storage_->glyphs.size());
    storage_->runs.push_back(std::move(run));
}

std::vector<TypesetRunPtr> TypesetRunBlock::finish() {
    auto storage = std::move(storage_);
    storage_ = std::make_shared<Storage>();
    std::vector<TypesetRunPtr> runs;
    runs.reserve(storage->runs.size());
    const auto total = static_cast<std::uint32_t>(storage->glyphs.size());
    for (std::size_t r = 0; r < storage->runs.size(); ++r) {
        TypesetRun& run = storage->runs[r];
        run.data_ = storage.get();
        run.count_ = (r + 1 < storage->runs.size() ? storage->runs[r + 1].first_ : total) - run.first_;
        for (const gfx::Size& advance : run.advances()) run.width_ += advance.width;
        // Each run shares the block it lies in.
        runs.emplace_back(storage, &run);
    }
    return runs;
}

base::Range TypesetRun::clampRange(base::Range range) const {
    std::size_t count = glyphCount();
    std::size_t start = std::min(range.location, count);
    std::size_t length = range.length == 0 ? count - start : std::min(range.length, count - start);
    return {start, length};
}

std::size_t TypesetRun::getGlyphs(base::Range range, std::uint32_t* out) const {
    auto r = clampRange(range);
    std::copy_n(glyphs().data() + r.location, r.length, out);
    return r.length;
}

std::size_t TypesetRun::getPositions(base::Range range, gfx::Point* out) const {
    auto r = clampRange(range);
    std::copy_n(positions().data() + r.location, r.length, out);
    return r.length;
}

std::size_t TypesetRun::getAdvances(base::Range range, gfx::Size* out) const {
    auto r = clampRange(range);
    std::copy_n(advances().data() + r.location, r.length, out);
    return r.length;
}

std::size_t TypesetRun::getStringIndices(base::Range range, std::size_t* out) const {
    auto r = clampRange(range);
    std::copy_n(stringIndices().data() + r.location, r.length, out);
    return r.length;
}

TypographicBounds TypesetRun::typographicBounds(base::Range glyphRange) const {
    auto r = clampRange(glyphRange);
    TypographicBounds bounds{0, style_->ascent, style_->descent, style_->leading};
    for (std::size_t g = r.location; g < r.end(); ++g) bounds.width += advances()[g].width;
    return bounds;
}

gfx::Rect TypesetRun::imageBounds(base::Range glyphRange) const {
    auto r = clampRange(glyphRange);
    if (r.length == 0) return gfx::Rect::zero();
    if (style_->delegate) {
        double x = positions()[r.location].x;
        return {x, -style_->descent, typographicBounds(glyphRange).width, style_->ascent + style_->descent};
    }
    return glyphInkBounds(*style_->font, glyphs().data() + r.location, positions().data() + r.location, r.length);
}

void TypesetRun::draw(gfx::Context& context, gfx::Point lineOrigin, base::Range glyphRange) const {
    auto r = clampRange(glyphRange);
    if (r.length == 0 || style_->delegate || !style_->font) return;
    GlyphStyle style;
    if (auto color = style_->attributes.get<gfx::ColorObject>(attr::kTypesetForegroundColor)) style.fill = color->color();
    if (auto fromContext = style_->attributes.number(attr::kForegroundColorFromContext); fromContext && *fromContext != 0)
        style.useContextFill = true;
    double strokeWidth = style_->attributes.number(attr::kStrokeWidth).value_or(0);
    if (strokeWidth != 0) {
        style.mode = strokeWidth > 0 ? GlyphDrawingMode::Stroke : GlyphDrawingMode::FillStroke;
        style.strokeWidth = std::fabs(strokeWidth) * style_->font->pointSize() / 100;
        if (auto color = style_->attributes.get<gfx::ColorObject>(attr::kStrokeColor))
            style.stroke = color->color();
        else
            style.stroke = style.fill;
    }
    // Short runs, the usual ones, keep their points on the stack.
    constexpr std::size_t kLocalPoints = 128;
    gfx::Point local[kLocalPoints];
    std::vector<gfx::Point> heap;
    gfx::Point* points = local;
    if (r.length > kLocalPoints) {
        heap.resize(r.length);
        points = heap.data();
    }
    for (std::size_t g = 0; g < r.length; ++g) {
        const gfx::Point& p = positions()[r.location + g];
        points[g] = {lineOrigin.x + p.x, lineOrigin.y - p.y};
    }
    drawGlyphs(context, *style_->font, glyphs().data() + r.location, points, r.length, style);
}

} // namespace typeset
