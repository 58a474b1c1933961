#include "platform/typeset/Framesetter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/FrameRegion.h"
#include "platform/typeset/ShapedText.h"

namespace typeset {
namespace {

constexpr double kFramesetterHuge = 1e7;
constexpr double kFramesetterEpsilon = 1e-6;
constexpr double kFramesetterBandStep = 1;

struct PlacedLine {
    TypesetLinePtr line;
    double offset;  // along the line direction, from the fragment start
    std::size_t reach;
};

// Line height with the paragraph's multiple and limits; the extra goes above the baseline.
double framesetterExtraAbove(const ResolvedParagraph& style, double ascent, double descent, double leading) {
    double natural = ascent + descent + leading;
    double height = natural;
    if (style.lineHeightMultiple > 0) height *= style.lineHeightMultiple;
    if (style.minimumLineHeight > 0) height = std::max(height, style.minimumLineHeight);
    if (style.maximumLineHeight > 0) height = std::min(height, style.maximumLineHeight);
    return height - natural;
}

double framesetterAlignmentOffset(const ResolvedParagraph& style, bool rtl, double available, const TypesetLine& line) {
    double used = line.width() - line.trailingWhitespaceWidth();
    TextAlignment alignment = style.alignment;
    if (alignment == TextAlignment::Natural || alignment == TextAlignment::Justified)
        alignment = rtl ? TextAlignment::Right : TextAlignment::Left;
    if (alignment == TextAlignment::Right) return std::max(0.0, available - used);
    if (alignment == TextAlignment::Center) return std::max(0.0, (available - used) / 2);
    return 0;
}

double framesetterEstimatedHeight(const AttributedString& text, std::size_t index) {
    auto font = text.length() > index ? text.attributesAt(index)->font() : nullptr;
    if (!font) font = Font::systemFont(12);
    return font ? font->lineHeight() : 14;
}

} // namespace

std::shared_ptr<const Framesetter> Framesetter::create(const AttributedString& text) { return create(text, nullptr); }

std::shared_ptr<const Framesetter> Framesetter::create(const AttributedString& text, const Framesetter* previous) {
    return create(std::make_shared<const AttributedString>(text), previous);
}

std::shared_ptr<const Framesetter> Framesetter::create(std::shared_ptr<const AttributedString> text,
                                                       const Framesetter* previous) {
    if (!text) return nullptr;
    return std::make_shared<const Framesetter>(
        std::make_shared<const ShapedText>(std::move(text), previous ? previous->shaped_.get() : nullptr));
}

std::size_t Framesetter::paragraphsShaped() const { return shaped_->paragraphsShaped(); }

std::size_t Framesetter::unitsShaped() const { return shaped_->unitsShaped(); }

Framesetter::Framesetter(std::shared_ptr<const ShapedText> shaped) : shaped_(std::move(shaped)) {}

const AttributedString& Framesetter::text() const { return shaped_->text(); }

std::size_t Framesetter::lineBreak(std::size_t start, double width) const { return shaped_->lineBreak(start, width); }

TypesetLinePtr Framesetter::line(base::Range range) const {
    if (!range.fitsIn(shaped_->text().length())) return nullptr;
    return shaped_->makeLine(range);
}

TypesetFramePtr Framesetter::createFrame(base::Range range, const gfx::Path& path,
                                         const FrameAttributes& attributes) const {
    return build(range, path, std::nullopt, attributes, nullptr);
}

TypesetFramePtr Framesetter::createFrame(base::Range range, const gfx::Rect& rect,
                                         const FrameAttributes& attributes) const {
    return build(range, gfx::Path::withRect(rect), rect.standardized(), attributes, nullptr);
}

TypesetFramePtr Framesetter::createFrame(base::Range range, const gfx::Path& path, const FrameAttributes& attributes,
                                         const TypesetFrame* previous) const {
    return build(range, path, std::nullopt, attributes, previous);
}

TypesetFramePtr Framesetter::createFrame(base::Range range, const gfx::Rect& rect, const FrameAttributes& attributes,
                                         const TypesetFrame* previous) const {
    return build(range, gfx::Path::withRect(rect), rect.standardized(), attributes, previous);
}

TypesetFramePtr Framesetter::build(base::Range range, const gfx::Path& path, std::optional<gfx::Rect> rect,
                                   const FrameAttributes& attributes, const TypesetFrame* before) const {
    const std::size_t length = shaped_->text().length();
    if (!range.fitsIn(length)) return nullptr;
    if (range.length == 0) range.length = length - range.location;
    if (!rect) rect = path.asRect();
    const gfx::Rect box = rect ? *rect : path.bounds().standardized();
    std::optional<FrameRegion> region;
    if (!rect || attributes.pathWidth > 0) region.emplace(path, attributes.evenOdd, attributes.pathWidth);
    const bool vertical = attributes.progression == FrameProgression::RightToLeft;

    std::vector<TypesetLinePtr> lines;
    std::vector<gfx::Point> origins;
    std::vector<std::size_t> reaches;
    std::vector<double> descents;
    // The lines cut here are held together: a line pointer of this frame (or
    // of a later one that keeps or moves the line) counts on the whole store,
    // so that moving thousands of lines touches a few counts, not one each.
    std::shared_ptr<std::vector<TypesetLinePtr>> store;
    std::vector<double> edges;
    std::vector<std::size_t> shifts;
    std::size_t pos = range.location;
    const std::size_t end = range.end();
    // The edge the next line starts from: the top (y up) or, in columns, the right.
    double edge = vertical ? box.maxX() : box.maxY();
    const double limit = vertical ? box.minX() : box.minY();
    const double across = vertical ? box.height() : box.width();
    const ShapedText::Paragraph* previous = nullptr;
    // Bands with no room are skipped a point at a time; past a few thousand in
    // a row (a shape far taller than any screen) the step doubles, so a huge
    // or hostile shape ends in a bounded number of steps.
    constexpr int kFramesetterEvenSteps = 4096;
    int emptySteps = 0;
    // Lines of the frame before an edit that the edit cannot reach stay: a
    // line's cut depends only on the text up to its reach, and (one line to a
    // band) on the edge above it.
    const bool lends = before && !region && shaped_->previousIdentity() != 0 &&
                       before->shaping_ == shaped_->previousIdentity() && before->range_.location == range.location &&
                       before->path_ == path && before->attributes_.evenOdd == attributes.evenOdd &&
                       before->attributes_.pathWidth == attributes.pathWidth &&
                       before->attributes_.progression == attributes.progression;
    if (lends) {
        // About as many lines as before: the tables are sized once.
        const std::size_t expected = before->lines_.size() + 8;
        lines.reserve(expected);
        origins.reserve(expected);
        reaches.reserve(expected);
        descents.reserve(expected);
        edges.reserve(expected);
        shifts.reserve(expected);
        const std::size_t unchanged = std::min(shaped_->unchangedEnd(), end);
        std::size_t kept = 0;
        while (kept < before->lines_.size() && kept < before->lineReaches_.size() &&
               before->lineReaches_[kept] <= unchanged)
            ++kept;
        if (kept > 0) {
            lines.assign(before->lines_.begin(), before->lines_.begin() + static_cast<std::ptrdiff_t>(kept));
            origins.assign(before->origins_.begin(), before->origins_.begin() + static_cast<std::ptrdiff_t>(kept));
            reaches.assign(before->lineReaches_.begin(), before->lineReaches_.begin() + static_cast<std::ptrdiff_t>(kept));
            edges.assign(before->lineEdges_.begin(), before->lineEdges_.begin() + static_cast<std::ptrdiff_t>(kept));
            for (std::size_t k = 0; k < kept; ++k)
                descents.push_back(k < before->lineDescents_.size() ? before->lineDescents_[k] : before->lines_[k]->descent());
            for (std::size_t k = 0; k < kept; ++k) shifts.push_back(before->lineShift(k));
            pos = before->lineStringRange(kept - 1).end();
            edge = edges.back();
            previous = &shaped_->paragraphAt(pos > 0 ? pos - 1 : 0);
        }
    }
    const std::size_t keptLines = lines.size();
    // Lines below the edit, from the first paragraph that starts in the text
    // after it, move with the edge above them: a paragraph's lines hang only
    // on the paragraph and on that edge. Those that no longer fit are left
    // out; where the frame before stopped, lines are cut again.
    const std::size_t moveShift = length - shaped_->previousLength();
    bool mayMove = lends && !vertical && before->range_.end() + moveShift == end &&
                   before->lineReaches_.size() == before->lines_.size() &&
                   before->lineEdges_.size() == before->lines_.size() &&
                   before->lineDescents_.size() == before->lines_.size();
    std::size_t moved = 0;
    std::size_t firstMoved = 0, firstMovedBefore = 0;
    auto skipBand = [&] {
        double step = kFramesetterBandStep;
        if (++emptySteps > kFramesetterEvenSteps) step = std::ldexp(kFramesetterBandStep, std::min(emptySteps - kFramesetterEvenSteps, 1000));
        double next = edge - step;
        if (!(next < edge)) return false;  // no longer moves at this magnitude
        edge = next;
        return true;
    };

    while (pos < end && box.width() > 0 && box.height() > 0) {
        const ShapedText::Paragraph& paragraph = shaped_->paragraphAt(pos);
        const ResolvedParagraph& style = paragraph.shaping->style;
        double gap = 0;
        if (previous && pos == paragraph.range.location)
            gap = previous->shaping->style.paragraphSpacing + style.paragraphSpacingBefore;
        double start = edge - gap;

        std::vector<std::pair<double, double>> fragments;
        if (region && !vertical) {
            double estimate = framesetterEstimatedHeight(shaped_->text(), pos);
            fragments = region->fragments(start - estimate, start);
            if (fragments.empty()) {
                if (!skipBand() || edge - estimate < limit - kFramesetterEpsilon) break;
                continue;
            }
        } else {
            fragments.push_back(vertical ? std::make_pair(box.minY(), box.maxY()) : std::make_pair(box.minX(), box.maxX()));
        }

        // The line of the frame before that this band's line would be, moved.
        std::size_t movable = std::numeric_limits<std::size_t>::max();
        if (mayMove && pos > shaped_->unchangedTailStart() && pos == paragraph.range.location) {
            const std::size_t old = pos - moveShift;
            std::size_t lo = 0, hi = before->lines_.size();
            while (lo < hi) {
                std::size_t mid = lo + (hi - lo) / 2;
                if (before->lineStringRange(mid).location < old) lo = mid + 1;
                else hi = mid;
            }
            if (lo < before->lines_.size() && before->lineStringRange(lo).location == old) movable = lo;
        }

        std::vector<PlacedLine> band;
        std::size_t bandPos = pos;
        for (auto [lo, hi] : fragments) {
            if (bandPos >= end) break;
            const ShapedText::Paragraph& p = shaped_->paragraphAt(bandPos);
            bool firstOfParagraph = bandPos == p.range.location;
            double indent = firstOfParagraph ? p.shaping->style.firstLineHeadIndent : p.shaping->style.headIndent;
            double width = (hi - lo) - indent;
            if (p.shaping->style.tailIndent > 0)
                width = std::min(width, p.shaping->style.tailIndent - indent);
            else
                width += p.shaping->style.tailIndent;
            if (width <= kFramesetterEpsilon) continue;
            std::size_t reach = 0;
            std::size_t lineEnd = shaped_->lineBreak(bandPos, width, &reach);
            // A line the range's end cuts short hangs on that end.
            if (lineEnd > end) reach = std::numeric_limits<std::size_t>::max();
            lineEnd = std::min(lineEnd, end);
            auto line = shaped_->makeLine({bandPos, lineEnd - bandPos});
            // Justified paragraphs stretch every line but their last.
            if (p.shaping->style.alignment == TextAlignment::Justified && lineEnd < p.range.end())
                if (auto justified = shaped_->justify(*line, width)) line = std::move(justified);
            double offset = (lo - (vertical ? box.minY() : box.minX())) + indent +
                            framesetterAlignmentOffset(p.shaping->style, p.shaping->rightToLeft, width, *line);
            band.push_back({std::move(line), offset, reach});
            bandPos = lineEnd;
        }
        if (band.empty()) {
            if (!region || vertical) break;  // no room across the box at all
            if (!skipBand()) break;
            continue;
        }
        emptySteps = 0;
        double ascent = 0, descent = 0, leading = 0;
        for (const PlacedLine& placed : band) {
            ascent = std::max(ascent, placed.line->ascent());
            descent = std::max(descent, placed.line->descent());
            leading = std::max(leading, placed.line->leading());
        }
        double baseline = start - ascent - framesetterExtraAbove(style, ascent, descent, leading);
        if (baseline - descent < limit - kFramesetterEpsilon) break;  // the band does not fit
        (void)across;
        pos = bandPos;
        previous = &shaped_->paragraphAt(pos > 0 ? pos - 1 : 0);
        edge = baseline - descent - leading - style.lineSpacing;
        for (PlacedLine& placed : band) {
            if (vertical)
                origins.push_back({baseline - box.minX(), box.height() - placed.offset});
            else
                origins.push_back({placed.offset, baseline - box.minY()});
            descents.push_back(placed.line->descent());
            if (!store) store = std::make_shared<std::vector<TypesetLinePtr>>();
            store->push_back(std::move(placed.line));
            lines.push_back(TypesetLinePtr(store, store->back().get()));
            reaches.push_back(placed.reach);
            edges.push_back(edge);
            shifts.push_back(0);
        }
        if (movable != std::numeric_limits<std::size_t>::max() && band.size() == 1 &&
            lines.back()->stringRange().length == before->lines_[movable]->stringRange().length) {
            mayMove = false;
            const double dy = origins.back().y - before->origins_[movable].y;
            std::size_t k = movable + 1;
            firstMoved = lines.size();
            firstMovedBefore = k;
            for (; k < before->lines_.size(); ++k) {
                const double y = before->origins_[k].y + dy;
                const double descent = before->lineDescents_[k];
                if (y + box.minY() - descent < limit - kFramesetterEpsilon) break;
                descents.push_back(descent);
                lines.push_back(before->lines_[k]);
                origins.push_back({before->origins_[k].x, y});
                const std::size_t reach = before->lineReaches_[k];
                reaches.push_back(reach == std::numeric_limits<std::size_t>::max() ? reach : reach + moveShift);
                edges.push_back(before->lineEdges_[k] + dy);
                shifts.push_back(before->lineShift(k) + moveShift);
                ++moved;
            }
            if (k > movable + 1) {
                pos = before->lineStringRange(k - 1).end() + moveShift;
                edge = edges.back();
                previous = &shaped_->paragraphAt(pos - 1);
            }
        }
    }
    base::Range visible{range.location, pos - range.location};
    const std::size_t cut = lines.size() - keptLines - moved;
    auto frame = std::make_shared<TypesetFrame>(std::move(lines), std::move(origins), range, visible, path, attributes);
    frame->shaping_ = shaped_->identity();
    frame->lineReaches_ = std::move(reaches);
    frame->lineDescents_ = std::move(descents);
    frame->lineEdges_ = std::move(edges);
    frame->linesCut_ = cut;
    frame->linesMoved_ = moved;
    frame->firstMoved_ = firstMoved;
    frame->firstMovedBefore_ = firstMovedBefore;
    if (std::any_of(shifts.begin(), shifts.end(), [](std::size_t shift) { return shift != 0; }))
        frame->lineShifts_ = std::move(shifts);
    return frame;
}

gfx::Size Framesetter::suggestFrameSize(base::Range range, gfx::Size constraints, base::Range* fitRange) const {
    auto limitOf = [](double v) { return std::isfinite(v) && v > 0 ? v : kFramesetterHuge; };
    double width = limitOf(constraints.width), height = limitOf(constraints.height);
    auto frame = createFrame(range, gfx::Rect{0, 0, width, height});
    if (!frame) {
        if (fitRange) *fitRange = {range.location, 0};
        return {};
    }
    if (fitRange) *fitRange = frame->visibleStringRange();
    double usedWidth = 0, bottom = height;
    for (std::size_t i = 0; i < frame->lines().size(); ++i) {
        const auto& line = frame->lines()[i];
        const auto& origin = frame->lineOrigins()[i];
        usedWidth = std::max(usedWidth, origin.x + line->width() - line->trailingWhitespaceWidth());
        bottom = std::min(bottom, origin.y - line->descent());
    }
    return {usedWidth, frame->lines().empty() ? 0 : height - bottom};
}

} // namespace typeset
