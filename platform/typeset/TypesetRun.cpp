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

TypesetRun::TypesetRun(Data data) : data_(std::move(data)) {
    for (const gfx::Size& advance : data_.advances) width_ += advance.width;
}

base::Range TypesetRun::clampRange(base::Range range) const {
    std::size_t count = glyphCount();
    std::size_t start = std::min(range.location, count);
    std::size_t length = range.length == 0 ? count - start : std::min(range.length, count - start);
    return {start, length};
}

std::size_t TypesetRun::getGlyphs(base::Range range, std::uint32_t* out) const {
    auto r = clampRange(range);
    std::copy_n(data_.glyphs.begin() + static_cast<std::ptrdiff_t>(r.location), r.length, out);
    return r.length;
}

std::size_t TypesetRun::getPositions(base::Range range, gfx::Point* out) const {
    auto r = clampRange(range);
    std::copy_n(data_.positions.begin() + static_cast<std::ptrdiff_t>(r.location), r.length, out);
    return r.length;
}

std::size_t TypesetRun::getAdvances(base::Range range, gfx::Size* out) const {
    auto r = clampRange(range);
    std::copy_n(data_.advances.begin() + static_cast<std::ptrdiff_t>(r.location), r.length, out);
    return r.length;
}

std::size_t TypesetRun::getStringIndices(base::Range range, std::size_t* out) const {
    auto r = clampRange(range);
    std::copy_n(data_.stringIndices.begin() + static_cast<std::ptrdiff_t>(r.location), r.length, out);
    return r.length;
}

TypographicBounds TypesetRun::typographicBounds(base::Range glyphRange) const {
    auto r = clampRange(glyphRange);
    TypographicBounds bounds{0, data_.ascent, data_.descent, data_.leading};
    for (std::size_t g = r.location; g < r.end(); ++g) bounds.width += data_.advances[g].width;
    return bounds;
}

gfx::Rect TypesetRun::imageBounds(base::Range glyphRange) const {
    auto r = clampRange(glyphRange);
    if (r.length == 0) return gfx::Rect::zero();
    if (data_.delegate) {
        double x = data_.positions[r.location].x;
        return {x, -data_.descent, typographicBounds(glyphRange).width, data_.ascent + data_.descent};
    }
    return glyphInkBounds(*data_.font, data_.glyphs.data() + r.location, data_.positions.data() + r.location, r.length);
}

void TypesetRun::draw(gfx::Context& context, gfx::Point lineOrigin, base::Range glyphRange) const {
    auto r = clampRange(glyphRange);
    if (r.length == 0 || data_.delegate || !data_.font) return;
    GlyphStyle style;
    if (auto color = data_.attributes.get<gfx::ColorObject>(attr::kTypesetForegroundColor)) style.fill = color->color();
    if (auto fromContext = data_.attributes.number(attr::kForegroundColorFromContext); fromContext && *fromContext != 0)
        style.useContextFill = true;
    double strokeWidth = data_.attributes.number(attr::kStrokeWidth).value_or(0);
    if (strokeWidth != 0) {
        style.mode = strokeWidth > 0 ? GlyphDrawingMode::Stroke : GlyphDrawingMode::FillStroke;
        style.strokeWidth = std::fabs(strokeWidth) * data_.font->pointSize() / 100;
        if (auto color = data_.attributes.get<gfx::ColorObject>(attr::kStrokeColor))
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
        const gfx::Point& p = data_.positions[r.location + g];
        points[g] = {lineOrigin.x + p.x, lineOrigin.y - p.y};
    }
    drawGlyphs(context, *data_.font, data_.glyphs.data() + r.location, points, r.length, style);
}

} // namespace typeset
