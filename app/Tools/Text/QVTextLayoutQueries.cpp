// Read-only questions a finished layout answers about rows, lines, points and
// positions; the editable text view and the label hit-test through them.

#include <cmath>
#include <cstdlib>

#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextInput.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextLine.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TypesetLine.h"
#include "platform/typeset/TypesetRun.h"

namespace {

constexpr std::size_t kQueriesNotFound = base::kNotFound;

bool qvQueriesIsLineBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

bool qvQueriesVertical(const QVTextLayout& layout) {
    auto container = layout.container();
    return container && container->isVerticalForm();
}

} // namespace

std::size_t QVTextLayout::rowIndexForEdge(double edge) const {
    if (rowCount_ == 0 || lineRowsEdge_.size() < rowCount_) return kQueriesNotFound;
    bool vertical = qvQueriesVertical(*this);
    std::int64_t lo = 0, hi = static_cast<std::int64_t>(rowCount_) - 1;
    while (lo <= hi) {
        std::int64_t mid = (lo + hi) / 2;
        const QVTextRowEdge& e = lineRowsEdge_[static_cast<std::size_t>(mid)];
        if (vertical) {
            if (e.foot <= edge && edge <= e.head) return static_cast<std::size_t>(mid);
            if (e.head < edge) hi = mid - 1; else lo = mid + 1;
        } else {
            if (e.head <= edge && edge <= e.foot) return static_cast<std::size_t>(mid);
            if (e.head > edge) hi = mid - 1; else lo = mid + 1;
        }
        if (hi < 0) return kQueriesNotFound;
    }
    return kQueriesNotFound;
}

std::size_t QVTextLayout::closestRowIndexForEdge(double edge) const {
    if (rowCount_ == 0 || lineRowsEdge_.size() < rowCount_) return kQueriesNotFound;
    std::size_t row = rowIndexForEdge(edge);
    if (row != kQueriesNotFound) return row;
    if (qvQueriesVertical(*this)) {
        if (edge > lineRowsEdge_.front().head) return 0;
        if (edge < lineRowsEdge_[rowCount_ - 1].foot) return rowCount_ - 1;
    } else {
        if (edge < lineRowsEdge_.front().head) return 0;
        if (edge > lineRowsEdge_[rowCount_ - 1].foot) return rowCount_ - 1;
    }
    return kQueriesNotFound;
}

std::size_t QVTextLayout::lineIndexForRow(std::size_t row) const {
    if (row >= rowCount_ || row >= lineRowsIndex_.size()) return kQueriesNotFound;
    return lineRowsIndex_[row];
}

std::size_t QVTextLayout::lineCountForRow(std::size_t row) const {
    if (row >= rowCount_ || row >= lineRowsIndex_.size()) return kQueriesNotFound;
    if (row == rowCount_ - 1) return lines_.size() - lineRowsIndex_[row];
    return lineRowsIndex_[row + 1] - lineRowsIndex_[row];
}

std::size_t QVTextLayout::rowIndexForLine(std::size_t line) const {
    if (line >= lines_.size()) return kQueriesNotFound;
    return lines_[line]->row;
}

std::size_t QVTextLayout::lineIndexForPoint(gfx::Point point) const {
    if (lines_.empty() || rowCount_ == 0) return kQueriesNotFound;
    bool vertical = qvQueriesVertical(*this);
    std::size_t row = rowIndexForEdge(vertical ? point.x : point.y);
    if (row == kQueriesNotFound) return kQueriesNotFound;
    std::size_t first = lineRowsIndex_[row], count = lineCountForRow(row);
    for (std::size_t i = first; i < first + count && i < lines_.size(); ++i) {
        gfx::Rect b = lines_[i]->bounds();
        // Edges included: a point on a line's border belongs to it.
        if (point.x >= b.minX() && point.x <= b.maxX() && point.y >= b.minY() && point.y <= b.maxY()) return i;
    }
    return kQueriesNotFound;
}

std::size_t QVTextLayout::closestLineIndexForPoint(gfx::Point point) const {
    if (lines_.empty() || rowCount_ == 0) return kQueriesNotFound;
    bool vertical = qvQueriesVertical(*this);
    std::size_t row = closestRowIndexForEdge(vertical ? point.x : point.y);
    if (row == kQueriesNotFound) return kQueriesNotFound;
    std::size_t first = lineRowsIndex_[row], count = lineCountForRow(row);
    if (count == 0) return kQueriesNotFound;
    if (count == 1) return first;
    std::size_t best = kQueriesNotFound;
    double bestDistance = 0;
    for (std::size_t i = first; i < first + count && i < lines_.size(); ++i) {
        gfx::Rect b = lines_[i]->bounds();
        double lo = vertical ? b.minY() : b.minX(), hi = vertical ? b.maxY() : b.maxX();
        double c = vertical ? point.y : point.x;
        if (lo <= c && c <= hi) return i;
        double distance = c < lo ? lo - c : c - hi;
        if (best == kQueriesNotFound || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::size_t QVTextLayout::lineIndexForPosition(const QVTextPosition* position) const {
    if (!position || lines_.empty()) return kQueriesNotFound;
    std::int64_t o = position->offset();
    bool backward = position->affinity() == QVTextAffinityBackward;
    std::int64_t lo = 0, hi = static_cast<std::int64_t>(lines_.size()) - 1;
    while (lo <= hi) {
        std::int64_t mid = (lo + hi) / 2;
        base::Range r = lines_[static_cast<std::size_t>(mid)]->range();
        auto loc = static_cast<std::int64_t>(r.location), end = static_cast<std::int64_t>(r.end());
        if (backward) {
            if (loc < o && o <= end) return static_cast<std::size_t>(mid);
            if (loc >= o) hi = mid - 1; else lo = mid + 1;
        } else {
            if (loc <= o && o < end) return static_cast<std::size_t>(mid);
            if (loc > o) hi = mid - 1; else lo = mid + 1;
        }
    }
    return kQueriesNotFound;
}

double QVTextLayout::offsetForTextPosition(std::size_t position, std::size_t lineIndex) const {
    if (lineIndex >= lines_.size()) return QVTextNoOffset;
    const QVTextLine& line = *lines_[lineIndex];
    base::Range r = line.range();
    if (position < r.location || position > r.end() || !line.CTLine()) return QVTextNoOffset;
    double offset = line.CTLine()->offsetForStringIndex(position - line.stringShift());
    return offset + (line.vertical() ? line.position().y : line.position().x);
}

std::size_t QVTextLayout::textPositionForPoint(gfx::Point point, std::size_t lineIndex) const {
    if (lineIndex >= lines_.size()) return kQueriesNotFound;
    const QVTextLine& line = *lines_[lineIndex];
    if (!line.CTLine()) return kQueriesNotFound;
    double d = line.vertical() ? point.y - line.position().y : point.x - line.position().x;
    // The typeset line's own indices until the answer.
    std::size_t index = line.CTLine()->stringIndexForPosition(d);
    if (index == kQueriesNotFound) return kQueriesNotFound;
    const std::size_t shift = line.stringShift();

    // A colour emoji followed by variation selectors: a point past the emoji's
    // glyph lands after the selectors, not between them.
    const typeset::TypesetRun* run = nullptr;
    for (const auto& candidate : line.CTLine()->runs()) {
        base::Range sr = candidate->stringRange();
        if (sr.location <= index && index < sr.end()) {
            run = candidate.get();
            break;
        }
    }
    if (!run || run->glyphCount() == 0 || !run->font() || !run->font()->hasColorGlyphs()) return index + shift;
    const auto& indices = run->stringIndices();
    const auto& positions = run->positions();
    std::size_t g = kQueriesNotFound;
    for (std::size_t i = 0; i + 1 < indices.size(); ++i) {
        if (indices[i] == index) {
            g = i;
            break;
        }
    }
    if (g == kQueriesNotFound) return index + shift;
    if (d < positions[g + 1].x) return index + shift;
    const std::u16string& chars = text_->utf16();
    std::size_t runEnd = run->stringRange().end() + shift, p = indices[g + 1] + shift;
    bool stepped = false;
    while (p < runEnd && p < chars.size() && (chars[p] == 0xFE0E || chars[p] == 0xFE0F)) {
        ++p;
        stepped = true;
    }
    return stepped ? p : index + shift;
}

gfx::Point QVTextLayout::linePositionForPosition(const QVTextPosition* position) const {
    std::size_t lineIndex = lineIndexForPosition(position);
    if (lineIndex == kQueriesNotFound) return {};
    const QVTextLine& line = *lines_[lineIndex];
    double offset = offsetForTextPosition(static_cast<std::size_t>(position->offset()), lineIndex);
    if (offset == QVTextNoOffset) return {};
    return line.vertical() ? gfx::Point{line.position().x, offset} : gfx::Point{offset, line.position().y};
}

const typeset::TypesetRun* QVTextLayout::runForLine(const QVTextLine* line, const QVTextPosition* position) const {
    if (!line || !position || !line->CTLine()) return nullptr;
    auto o = static_cast<std::size_t>(std::max<std::int64_t>(position->offset(), 0)) - line->stringShift();
    bool backward = position->affinity() == QVTextAffinityBackward;
    for (const auto& run : line->CTLine()->runs()) {
        base::Range r = run->stringRange();
        if (backward ? (r.location < o && o <= r.end()) : (r.location <= o && o < r.end())) return run.get();
    }
    return nullptr;
}

bool QVTextLayout::isRightToLeftInLine(const QVTextLine* line, gfx::Point point) const {
    if (!line || !line->CTLine()) return false;
    for (const auto& run : line->CTLine()->runs()) {
        double glyphX = run->positions().empty() ? 0 : run->positions().front().x;
        double start = glyphX + (line->vertical() ? line->position().y : line->position().x);
        double c = line->vertical() ? point.y : point.x;
        if (start <= c && c <= start + run->width()) return run->isRightToLeft();
    }
    return false;
}

bool QVTextLayout::insideComposedCharacterSequences(const QVTextLine* line, std::size_t position,
                                                    const UnitEdges& block) const {
    if (!line || line->range().length == 0 || !text_) return false;
    bool inside = false;
    std::size_t left = 0, right = 0;
    text_->enumerateComposedCharacterSequences(line->range(), [&](base::Range r, bool& stop) {
        if (r.location == position || r.end() == position) {
            stop = true;
        } else if (r.location < position && position < r.end()) {
            inside = true;
            left = r.location;
            right = r.end();
            stop = true;
        }
    });
    if (inside && block) {
        block(left, right, offsetForTextPosition(left, line->index), offsetForTextPosition(right, line->index));
    }
    return inside;
}

bool QVTextLayout::insideEmoji(const QVTextLine* line, std::size_t position, const UnitEdges& block) const {
    if (!line || !line->CTLine()) return false;
    const std::size_t shift = line->stringShift();
    for (const auto& run : line->CTLine()->runs()) {
        base::Range r = run->stringRange();
        r.location += shift;
        if (run->glyphCount() == 0 || r.length <= 1 || !(r.location < position && position < r.end())) continue;
        if (!run->font() || !run->font()->hasColorGlyphs()) continue;
        const auto& indices = run->stringIndices();
        for (std::size_t g = 0; g < indices.size(); ++g) {
            std::size_t start = indices[g] + shift;
            std::size_t end = g + 1 < indices.size() ? indices[g + 1] + shift : r.end();
            if (start == position) break;
            if (start < position && position < end) {
                if (block) {
                    double x = line->position().x + run->positions()[g].x;
                    block(start, end, x, x + run->advances()[g].width);
                }
                return true;
            }
        }
    }
    return false;
}

std::shared_ptr<const QVTextPosition> QVTextLayout::closestPositionToPoint(gfx::Point point) const {
    bool vertical = qvQueriesVertical(*this);
    // A nudge along the line keeps a point exactly on a glyph edge from being ambiguous.
    if (vertical) point.y += 1.234e-5; else point.x += 1.234e-5;

    std::size_t f = closestLineIndexForPoint(point);
    if (f == kQueriesNotFound) return nullptr;
    const QVTextLine* L = lines_[f].get();
    std::size_t p = textPositionForPoint(point, f);
    if (p == kQueriesNotFound) p = L->range().location;

    base::Range V = visibleRange_;
    if (p <= V.location) return QVTextPosition::positionWithOffset(static_cast<std::int64_t>(V.location));
    if (p >= V.end()) return QVTextPosition::positionWithOffset(static_cast<std::int64_t>(V.end()), QVTextAffinityBackward);

    bool decided = false;
    QVTextAffinity affinity = QVTextAffinityForward;
    const std::u16string& chars = text_->utf16();
    const base::Range all{0, text_->length()};

    base::Range B;
    if (text_->attribute(QVTextBindingAttributeName, p, &B, all) && B.length > 0) {
        QVTextPosition headPos(static_cast<std::int64_t>(B.location), QVTextAffinityForward);
        QVTextPosition tailPos(static_cast<std::int64_t>(B.end()), QVTextAffinityBackward);
        std::size_t G = lineIndexForPosition(&headPos), E = lineIndexForPosition(&tailPos);
        double c = vertical ? point.y : point.x;
        auto useHead = [&] { p = B.location; affinity = QVTextAffinityForward; decided = true; };
        auto useTail = [&] { p = B.end(); affinity = QVTextAffinityBackward; decided = true; };
        if (G == f && E == f) {
            double head = offsetForTextPosition(B.location, f), tail = offsetForTextPosition(B.end(), f);
            if (std::fabs(c - head) < std::fabs(c - tail)) useHead(); else useTail();
        } else if (G == f) {
            useHead();
        } else if (E == f) {
            useTail();
        } else {
            bool useG = false, useE = false;
            if (G != kQueriesNotFound && E == kQueriesNotFound) useG = true;
            else if (E != kQueriesNotFound && G == kQueriesNotFound) useE = true;
            else if (G != kQueriesNotFound && E != kQueriesNotFound) {
                auto dg = std::llabs(static_cast<long long>(G) - static_cast<long long>(f));
                auto de = std::llabs(static_cast<long long>(E) - static_cast<long long>(f));
                if (dg < de) useG = true; else useE = true;
            }
            if (useG) { f = G; L = lines_[f].get(); useHead(); }
            if (useE) { f = E; L = lines_[f].get(); useTail(); }
        }
    }

    base::Range lr = L->range();
    if (lr.length == 0) {
        bool lastOfMany = lines_.size() >= 2 && f == lines_.size() - 1;
        return QVTextPosition::positionWithOffset(static_cast<std::int64_t>(lr.location),
                                                  lastOfMany ? QVTextAffinityBackward : QVTextAffinityForward);
    }
    if (lr.length <= 2 && lr.end() <= chars.size()) {
        std::u16string_view s(chars.data() + lr.location, lr.length);
        if (s == u"\n" || s == u"\r" || s == u"\u2028" || s == u"\u2029" || s == u"\r\n") {
            return QVTextPosition::positionWithOffset(static_cast<std::int64_t>(lr.location));
        }
    }

    if (!decided) {
        if (f == 0 && (vertical ? point.x > L->right() : point.y < L->top())) {
            p = 0;
            affinity = QVTextAffinityForward;
            decided = true;
        } else if (f == lines_.size() - 1 && (vertical ? point.x < L->left() : point.y > L->bottom())) {
            p = lr.end();
            affinity = QVTextAffinityBackward;
            decided = true;
        }
    }

    if (p + 1 >= lr.end() && p > lr.location && p <= chars.size() && qvQueriesIsLineBreak(chars[p - 1])) {
        --p;
        if (p > lr.location && qvQueriesIsLineBreak(chars[p - 1])) --p;
    }

    if (p == lr.location) return QVTextPosition::positionWithOffset(static_cast<std::int64_t>(p));
    if (p == lr.end()) return QVTextPosition::positionWithOffset(static_cast<std::int64_t>(p), QVTextAffinityBackward);

    double c = vertical ? point.y : point.x;
    auto toNearerEdge = [&](std::size_t left, std::size_t right, double leftOffset, double rightOffset) {
        p = std::fabs(leftOffset - c) < std::fabs(rightOffset - c) ? left : right;
    };
    if (!insideComposedCharacterSequences(L, p, toNearerEdge)) insideEmoji(L, p, toNearerEdge);

    if (p < V.location) p = V.location;
    if (p > V.end()) p = V.end();

    if (!decided) {
        double caret = offsetForTextPosition(p, f);
        if (caret == QVTextNoOffset) {
            affinity = QVTextAffinityForward;
        } else {
            bool rtl = isRightToLeftInLine(L, point);
            auto fromRtl = [](bool r) { return r ? QVTextAffinityBackward : QVTextAffinityForward; };
            if (p >= lr.end()) affinity = fromRtl(!rtl);
            else if (p <= lr.location) affinity = fromRtl(rtl);
            else affinity = caret < c ? fromRtl(rtl) : QVTextAffinityBackward;
        }
    }
    return QVTextPosition::positionWithOffset(static_cast<std::int64_t>(p), affinity);
}
