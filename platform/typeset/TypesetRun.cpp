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
    storage_->starts.reserve(runs);
    storage_->glyphs.reserve(glyphs);
    storage_->positions.reserve(glyphs);
    storage_->advances.reserve(glyphs);
    storage_->stringIndices.reserve(glyphs);
}

void TypesetRunBlock::beginRun(TypesetRun::Info info) {
    storage_->runs.push_back(TypesetRun(std::move(info)));
    storage_->starts.push_back(storage_->glyphs.size());
}

std::vector<TypesetRunPtr> TypesetRunBlock::finish() {
    auto storage = std::move(storage_);
    storage_ = std::make_shared<Storage>();
    std::vector<TypesetRunPtr> runs;
    runs.reserve(storage->runs.size());
    const std::size_t total = storage->glyphs.size();
    for (std::size_t r = 0; r < storage->runs.size(); ++r) {
        TypesetRun& run = storage->runs[r];
        const std::size_t start = storage->starts[r];
        run.count_ = (r + 1 < storage->runs.size() ? storage->starts[r + 1] : total) - start;
        run.glyphs_ = storage->glyphs.data() + start;
        run.positions_ = storage->positions.data() + start;
        run.advances_ = storage->advances.data() + start;
        run.stringIndices_ = storage->stringIndices.data() + start;
        for (std::size_t g = 0; g < run.count_; ++g) run.width_ += run.advances_[g].width;
        // Each run shares the block it lies in.
        runs.emplace_back(storage, &run);
    }
    std::vector<std::size_t>().swap(storage->starts);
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
    std::copy_n(glyphs_ + r.location, r.length, out);
    return r.length;
}

std::size_t TypesetRun::getPositions(base::Range range, gfx::Point* out) const {
    auto r = clampRange(range);
    std::copy_n(positions_ + r.location, r.length, out);
    return r.length;
}

std::size_t TypesetRun::getAdvances(base::Range range, gfx::Size* out) const {
    auto r = clampRange(range);
    std::copy_n(advances_ + r.location, r.length, out);
    return r.length;
}

std::size_t TypesetRun::getStringIndices(base::Range range, std::size_t* out) const {
    auto r = clampRange(range);
    std::copy_n(stringIndices_ + r.location, r.length, out);
    return r.length;
}

TypographicBounds TypesetRun::typographicBounds(base::Range glyphRange) const {
    auto r = clampRange(glyphRange);
    TypographicBounds bounds{0, info_.ascent, info_.descent, info_.leading};
    for (std::size_t g = r.location; g < r.end(); ++g) bounds.width += advances_[g].width;
    return bounds;
}

gfx::Rect TypesetRun::imageBounds(base::Range glyphRange) const {
    auto r = clampRange(glyphRange);
    if (r.length == 0) return gfx::Rect::zero();
    if (info_.delegate) {
        double x = positions_[r.location].x;
        return {x, -info_.descent, typographicBounds(glyphRange).width, info_.ascent + info_.descent};
    }
    return glyphInkBounds(*info_.font, glyphs_ + r.location, positions_ + r.location, r.length);
}

void TypesetRun::draw(gfx::Context& context, gfx::Point lineOrigin, base::Range glyphRange) const {
    auto r = clampRange(glyphRange);
    if (r.length == 0 || info_.delegate || !info_.font) return;
    GlyphStyle style;
    if (auto color = info_.attributes.get<gfx::ColorObject>(attr::kTypesetForegroundColor)) style.fill = color->color();
    if (auto fromContext = info_.attributes.number(attr::kForegroundColorFromContext); fromContext && *fromContext != 0)
        style.useContextFill = true;
    double strokeWidth = info_.attributes.number(attr::kStrokeWidth).value_or(0);
    if (strokeWidth != 0) {
        style.mode = strokeWidth > 0 ? GlyphDrawingMode::Stroke : GlyphDrawingMode::FillStroke;
        style.strokeWidth = std::fabs(strokeWidth) * info_.font->pointSize() / 100;
        if (auto color = info_.attributes.get<gfx::ColorObject>(attr::kStrokeColor))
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
        const gfx::Point& p = positions_[r.location + g];
        points[g] = {lineOrigin.x + p.x, lineOrigin.y - p.y};
    }
    drawGlyphs(context, *info_.font, glyphs_ + r.location, points, r.length, style);
}

} // namespace typeset
