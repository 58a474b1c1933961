#include "platform/typeset/TypesetLine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/typeset/AttributedString.h"
#include "platform/typeset/ShapedText.h"

namespace typeset {
namespace {

// Adds to `block` a run cut to a glyph range and moved by dx along the line;
// with `stringRange`, the token's run standing for that range of the text.
void sliceTypesetRun(TypesetRunBlock& block, const TypesetRun& run, std::size_t from, std::size_t to, double dx,
                     std::optional<base::Range> stringRange = std::nullopt) {
    const auto indices = run.stringIndices();
    std::size_t low = std::numeric_limits<std::size_t>::max(), high = 0;
    for (std::size_t g = from; g < to; ++g) {
        low = std::min(low, indices[g]);
        high = std::max(high, indices[g]);
    }
    base::Range range;
    if (stringRange) {
        range = *stringRange;
    } else if (from == 0 && to == run.glyphCount()) {
        range = run.stringRange();
    } else if (to > from) {
        // up to the next cluster of the run
        std::size_t end = run.stringRange().end();
        for (std::size_t g = 0; g < run.glyphCount(); ++g)
            if (indices[g] > high) end = std::min(end, indices[g]);
        range = {low, end - low};
    }
    block.beginRun(run.style(), range, run.isTruncationToken() || stringRange.has_value());
    for (std::size_t g = from; g < to; ++g)
        block.addGlyph(run.glyphs()[g], run.positions()[g].offsetBy(dx, 0), run.advances()[g],
                       stringRange ? stringRange->location : indices[g]);
}

} // namespace

TypesetLine::TypesetLine(std::vector<TypesetRunPtr> runs, base::Range stringRange, double trailingWhitespaceWidth,
                         bool rightToLeftParagraph)
    : runs_(std::move(runs)), range_(stringRange), trailingWhitespace_(trailingWhitespaceWidth),
      rtlParagraph_(rightToLeftParagraph) {
    for (const TypesetRunPtr& run : runs_) {
        auto b = run->typographicBounds();
        bounds_.width += b.width;
        bounds_.ascent = std::max(bounds_.ascent, b.ascent);
        bounds_.descent = std::max(bounds_.descent, b.descent);
        bounds_.leading = std::max(bounds_.leading, b.leading);
    }
}

std::shared_ptr<const TypesetLine> TypesetLine::create(const AttributedString& text) {
    auto copy = std::make_shared<AttributedString>(text);
    ShapedText shaped(copy);
    return shaped.makeLine({0, copy->length()});
}

std::size_t TypesetLine::glyphCount() const {
    std::size_t count = 0;
    for (const auto& run : runs_) count += run->glyphCount();
    return count;
}

double TypesetLine::offsetForStringIndex(std::size_t index, double* secondaryOffset) const {
    double offset = rtlParagraph_ ? 0 : bounds_.width;
    if (index <= range_.location) offset = rtlParagraph_ ? bounds_.width : 0;
    if (index > range_.location && index < range_.end()) {
        for (const TypesetRunPtr& run : runs_) {
            auto r = run->stringRange();
            if (index < r.location || index >= r.end()) continue;
            const auto& indices = run->stringIndices();
            const auto& advances = run->advances();
            double runStart = run->x();
            if (!run->isRightToLeft()) {
                offset = runStart + run->width();
                for (std::size_t g = 0; g < indices.size(); ++g)
                    if (indices[g] >= index) {
                        offset = runStart;
                        for (std::size_t k = 0; k < g; ++k) offset += advances[k].width;
                        break;
                    }
            } else {
                // Glyphs run right to left in string order: the caret is at the right edge of the glyph.
                offset = runStart;
                double x = runStart;
                for (std::size_t g = 0; g < indices.size(); ++g) {
                    x += advances[g].width;
                    if (indices[g] >= index) offset = x;
                }
            }
            break;
        }
    }
    if (secondaryOffset) *secondaryOffset = offset;
    return offset;
}

std::size_t TypesetLine::stringIndexForPosition(double x) const {
    if (runs_.empty()) return base::kNotFound;
    if (x <= 0) return rtlParagraph_ ? range_.end() : range_.location;
    double pen = 0;
    for (const TypesetRunPtr& run : runs_) {
        const auto& indices = run->stringIndices();
        const auto& advances = run->advances();
        std::size_t g = 0;
        while (g < indices.size()) {
            // One cluster: the glyphs sharing a string index.
            std::size_t h = g;
            double width = 0;
            while (h < indices.size() && indices[h] == indices[g]) width += advances[h++].width;
            if (x < pen + width) {
                bool before = x < pen + width / 2;
                std::size_t start = indices[g];
                std::size_t end = run->stringRange().end();
                for (std::size_t k = 0; k < indices.size(); ++k)
                    if (indices[k] > start) end = std::min(end, indices[k]);
                if (run->isRightToLeft()) before = !before;
                return before ? start : end;
            }
            pen += width;
            g = h;
        }
    }
    return rtlParagraph_ ? range_.location : range_.end();
}

std::shared_ptr<const TypesetLine> TypesetLine::truncated(double width, TruncationType type,
                                                          const std::shared_ptr<const TypesetLine>& token) const {
    double tokenWidth = token ? token->width() : 0;
    if (bounds_.width - trailingWhitespace_ <= width + 1e-9)
        return std::make_shared<TypesetLine>(runs_, range_, trailingWhitespace_, rtlParagraph_);
    if (tokenWidth > width + 1e-9) return nullptr;

    // Glyphs in visual order with their run, grouped so clusters stay whole.
    struct GlyphRef {
        std::size_t run, glyph;
        double x, advance;
        std::size_t index;
    };
    std::vector<GlyphRef> glyphs;
    for (std::size_t r = 0; r < runs_.size(); ++r)
        for (std::size_t g = 0; g < runs_[r]->glyphCount(); ++g)
            glyphs.push_back({r, g, 0, runs_[r]->advances()[g].width, runs_[r]->stringIndices()[g]});
    double x = 0;
    for (auto& g : glyphs) {
        g.x = x;
        x += g.advance;
    }
    auto clusterEnd = [&](std::size_t i) {  // first glyph after the cluster at i
        std::size_t j = i + 1;
        while (j < glyphs.size() && glyphs[j].index == glyphs[i].index && glyphs[j].run == glyphs[i].run) ++j;
        return j;
    };
    double available = width - tokenWidth;
    std::size_t keepLeft = 0;    // glyphs [0, keepLeft) stay
    std::size_t keepRight = glyphs.size();  // glyphs [keepRight, n) stay
    double budgetLeft = type == TruncationType::End ? available : type == TruncationType::Middle ? available / 2 : 0;
    for (std::size_t i = 0; i < glyphs.size();) {
        std::size_t j = clusterEnd(i);
        double end = glyphs[j - 1].x + glyphs[j - 1].advance;
        if (end > budgetLeft + 1e-9) break;
        keepLeft = j;
        i = j;
    }
    double budgetRight = available - (keepLeft > 0 ? glyphs[keepLeft - 1].x + glyphs[keepLeft - 1].advance : 0);
    if (type == TruncationType::End) budgetRight = 0;
    double usedRight = 0;
    while (keepRight > keepLeft) {
        std::size_t i = keepRight - 1;
        while (i > keepLeft && glyphs[i - 1].index == glyphs[keepRight - 1].index &&
               glyphs[i - 1].run == glyphs[keepRight - 1].run)
            --i;
        double w = 0;
        for (std::size_t k = i; k < keepRight; ++k) w += glyphs[k].advance;
        if (usedRight + w > budgetRight + 1e-9) break;
        usedRight += w;
        keepRight = i;
    }
    std::size_t elidedStart = keepLeft < glyphs.size() ? glyphs[keepLeft].index : range_.end();
    std::size_t elidedEnd = keepRight < glyphs.size() ? glyphs[keepRight].index : range_.end();
    if (elidedEnd < elidedStart) std::swap(elidedStart, elidedEnd);
    base::Range elided{elidedStart, elidedEnd - elidedStart};

    TypesetRunBlock out;
    double pen = 0;
    auto emit = [&](std::size_t from, std::size_t to) {
        std::size_t i = from;
        while (i < to) {
            std::size_t r = glyphs[i].run;
            std::size_t j = i;
            while (j < to && glyphs[j].run == r) ++j;
            const TypesetRun& run = *runs_[r];
            double dx = pen - run.positions()[glyphs[i].glyph].x;
            sliceTypesetRun(out, run, glyphs[i].glyph, glyphs[j - 1].glyph + 1, dx);
            for (std::size_t k = i; k < j; ++k) pen += glyphs[k].advance;
            i = j;
        }
    };
    emit(0, keepLeft);
    if (token)
        for (const TypesetRunPtr& run : token->runs()) {
            sliceTypesetRun(out, *run, 0, run->glyphCount(), pen, elided);
            pen += run->width();
        }
    emit(keepRight, glyphs.size());
    return std::make_shared<TypesetLine>(out.finish(), range_, 0, rtlParagraph_);
}

gfx::Rect TypesetLine::imageBounds() const {
    gfx::Rect bounds;
    bool first = true;
    for (const TypesetRunPtr& run : runs_) {
        gfx::Rect r = run->imageBounds();
        if (r.isEmpty()) continue;
        bounds = first ? r : bounds.unionWith(r);
        first = false;
    }
    return bounds;
}

void TypesetLine::draw(gfx::Context& context, gfx::Point origin) const {
    for (const TypesetRunPtr& run : runs_) run->draw(context, origin);
}

} // namespace typeset
