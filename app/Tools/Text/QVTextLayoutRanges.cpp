// Selection geometry of a finished layout: carets, the rectangles of a range,
// the unit of text under a point and how ranges grow by units and directions.

#include <algorithm>
#include <cmath>

#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextInput.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextLine.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/TypesetRun.h"

namespace {

constexpr std::size_t kRangesNotFound = base::kNotFound;

bool qvRangesIsLineBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

std::shared_ptr<const QVTextPosition> qvRangesPosition(std::size_t offset,
                                                       QVTextAffinity affinity = QVTextAffinityForward) {
    return QVTextPosition::positionWithOffset(static_cast<std::int64_t>(offset), affinity);
}

std::shared_ptr<const QVTextRange> qvRangesEmpty(std::size_t offset, QVTextAffinity affinity) {
    auto p = qvRangesPosition(offset, affinity);
    return QVTextRange::rangeWithStart(p, p);
}

std::shared_ptr<const QVTextRange> qvRangesOf(std::size_t start, std::size_t end) {
    return QVTextRange::rangeWithStart(qvRangesPosition(start), qvRangesPosition(end));
}

std::size_t qvRangesOffset(const QVTextPosition& position) {
    return static_cast<std::size_t>(std::max<std::int64_t>(position.offset(), 0));
}

bool qvRangesVertical(const QVTextLayout& layout) {
    auto container = layout.container();
    return container && container->isVerticalForm();
}

} // namespace

std::shared_ptr<const QVTextRange> QVTextLayout::correctedRangeWithEdge(
    const std::shared_ptr<const QVTextRange>& range) const {
    if (!range) return nullptr;
    base::Range V = visibleRange_;
    auto start = range->start(), end = range->end();
    bool changed = false;
    if (qvRangesOffset(*start) == V.location && start->affinity() == QVTextAffinityBackward) {
        start = qvRangesPosition(V.location, QVTextAffinityForward);
        changed = true;
    }
    if (qvRangesOffset(*end) == V.end() && end->affinity() == QVTextAffinityForward) {
        end = qvRangesPosition(V.end(), QVTextAffinityBackward);
        changed = true;
    }
    return changed ? QVTextRange::rangeWithStart(start, end) : range;
}

gfx::Rect QVTextLayout::caretRectForPosition(const QVTextPosition* position) const {
    std::size_t index = lineIndexForPosition(position);
    if (index == kRangesNotFound) return QVTextRectNull;
    const QVTextLine& line = *lines_[index];
    double offset = offsetForTextPosition(qvRangesOffset(*position), index);
    if (offset == QVTextNoOffset) return QVTextRectNull;
    if (line.vertical()) return {line.left(), offset, line.width(), 0};
    return {offset, line.top(), 0, line.height()};
}

gfx::Rect QVTextLayout::firstRectForRange(const std::shared_ptr<const QVTextRange>& input) const {
    auto range = correctedRangeWithEdge(input);
    if (!range) return QVTextRectNull;
    std::size_t s = lineIndexForPosition(range->start().get()), e = lineIndexForPosition(range->end().get());
    if (s == kRangesNotFound || e == kRangesNotFound || e < s) return QVTextRectNull;
    const QVTextLine& S = *lines_[s];
    std::vector<const QVTextLine*> collected;
    for (std::size_t i = s; i <= e; ++i) {
        if (lines_[i]->row != S.row) break;
        collected.push_back(lines_[i].get());
    }
    bool vertical = S.vertical();
    double o = offsetForTextPosition(qvRangesOffset(*range->start()), s);
    double farEnd = vertical ? S.bottom() : S.right();
    double t = collected.size() == 1 && s == e ? offsetForTextPosition(qvRangesOffset(*range->end()), s) : farEnd;
    if (o == QVTextNoOffset || t == QVTextNoOffset) return QVTextRectNull;
    gfx::Rect rect = vertical ? gfx::Rect{S.left(), std::min(o, t), S.width(), std::fabs(t - o)}
                              : gfx::Rect{std::min(o, t), S.top(), std::fabs(t - o), S.height()};
    for (std::size_t i = 1; i < collected.size(); ++i) rect = QVTextRectUnion(rect, collected[i]->bounds());
    return rect;
}

gfx::Rect QVTextLayout::rectForRange(const std::shared_ptr<const QVTextRange>& range) const {
    gfx::Rect united = QVTextRectNull;
    for (const auto& rect : selectionRectsForRange(range)) united = QVTextRectUnion(united, rect->rect);
    return united;
}

std::vector<std::shared_ptr<QVTextSelectionRect>> QVTextLayout::selectionRectsForRange(
    const std::shared_ptr<const QVTextRange>& input) const {
    std::vector<std::shared_ptr<QVTextSelectionRect>> rects;
    auto range = correctedRangeWithEdge(input);
    if (!range) return rects;
    std::size_t startLine = lineIndexForPosition(range->start().get());
    std::size_t endLine = lineIndexForPosition(range->end().get());
    if (startLine == kRangesNotFound || endLine == kRangesNotFound) return rects;
    bool v = qvRangesVertical(*this);
    std::size_t first = std::min(startLine, endLine), last = std::max(startLine, endLine);
    const QVTextLine& R = *lines_[first];
    const QVTextLine& S = *lines_[last];
    double U = offsetForTextPosition(qvRangesOffset(*range->start()), first);
    double W = offsetForTextPosition(qvRangesOffset(*range->end()), last);
    auto make = [&](gfx::Rect rect) {
        auto r = std::make_shared<QVTextSelectionRect>();
        r->rect = rect;
        r->isVertical = v;
        return r;
    };
    auto startCaret = make(v ? gfx::Rect{R.left(), U, R.width(), 0} : gfx::Rect{U, R.top(), 0, R.height()});
    startCaret->containsStart = true;
    auto endCaret = make(v ? gfx::Rect{S.left(), W, S.width(), 0} : gfx::Rect{W, S.top(), 0, S.height()});
    endCaret->containsEnd = true;
    rects.push_back(startCaret);
    rects.push_back(endCaret);

    if (R.row == S.row) {
        rects.push_back(make(v ? gfx::Rect{R.bounds().origin.x, std::min(U, W), std::max(R.width(), S.width()),
                                           std::fabs(U - W)}
                               : gfx::Rect{std::min(U, W), R.bounds().origin.y, std::fabs(U - W),
                                           std::max(R.height(), S.height())}));
        return rects;
    }

    auto& container = *container_;
    bool hasPath = container.path().has_value();
    gfx::EdgeInsets insets = container.insets();
    gfx::Size size = container.size();

    gfx::Rect head;
    std::int64_t headDirection = 0;
    const typeset::TypesetRun* startRun = runForLine(&R, range->start().get());
    if (startRun && startRun->isRightToLeft()) {
        headDirection = 1;
        if (v) {
            double b = hasPath ? R.top() : insets.top;
            head = {R.left(), b, R.width(), U - R.top()};
        } else {
            double b = hasPath ? R.left() : insets.left;
            head = {b, R.top(), U - R.left(), R.height()};
        }
    } else if (v) {
        double e = hasPath ? R.bottom() : size.height - insets.bottom;
        head = {R.left(), U, R.width(), e - U};
    } else {
        double e = hasPath ? R.right() : size.width - insets.right;
        head = {U, R.top(), e - U, R.height()};
    }

    gfx::Rect tail;
    std::int64_t tailDirection = 0;
    const typeset::TypesetRun* endRun = runForLine(&S, range->end().get());
    if (endRun && endRun->isRightToLeft()) {
        tailDirection = 1;
        if (v) {
            double e = hasPath ? S.bottom() : size.height - insets.bottom;
            tail = {S.left(), W, S.width(), e - W};
        } else {
            double e = hasPath ? S.right() : size.width - insets.right;
            tail = {W, S.top(), e - W, S.height()};
        }
    } else if (v) {
        double b = hasPath ? S.top() : insets.top;
        tail = {S.left(), b, S.width(), W - b};
    } else {
        double b = hasPath ? S.left() : insets.left;
        tail = {b, S.top(), W - b, S.height()};
    }

    std::shared_ptr<QVTextSelectionRect> middle;
    if (last - first < 2) {
        // Neighbouring rows: head and tail meet halfway between them.
        if (v) {
            double m = (tail.maxX() + head.minX()) * 0.5;
            head.size.width += head.origin.x - m;
            head.origin.x = m;
            tail.size.width = m - tail.origin.x;
        } else {
            double m = (head.maxY() + tail.minY()) * 0.5;
            head.size.height = m - head.origin.y;
            tail.size.height += tail.origin.y - m;
            tail.origin.y = m;
        }
    } else {
        gfx::Rect united = QVTextRectNull;
        for (std::size_t i = first + 1; i < last; ++i) {
            if (lines_[i]->row == R.row || lines_[i]->row == S.row) continue;
            united = QVTextRectUnion(united, lines_[i]->bounds());
        }
        if (!QVTextRectIsNull(united)) {
            gfx::Rect m;
            if (v) {
                m.origin.y = hasPath ? united.minY() : insets.top;
                m.size.height = hasPath ? united.height() : size.height - insets.bottom - insets.top;
                m.origin.x = tail.maxX();
                m.size.width = head.minX() - tail.maxX();
            } else {
                m.origin.x = hasPath ? united.minX() : insets.left;
                m.size.width = hasPath ? united.width() : size.width - insets.right - insets.left;
                m.origin.y = head.maxY();
                m.size.height = tail.minY() - head.maxY();
            }
            middle = make(m);
        }
    }
    auto headRect = make(head);
    headRect->writingDirection = headDirection;
    auto tailRect = make(tail);
    tailRect->writingDirection = tailDirection;
    rects.push_back(headRect);
    rects.push_back(tailRect);
    if (middle) rects.push_back(middle);
    return rects;
}

std::vector<std::shared_ptr<QVTextSelectionRect>> QVTextLayout::selectionRectsWithoutStartAndEndForRange(
    const std::shared_ptr<const QVTextRange>& range) const {
    auto rects = selectionRectsForRange(range);
    std::erase_if(rects, [](const auto& r) { return r->containsStart || r->containsEnd; });
    return rects;
}

std::vector<std::shared_ptr<QVTextSelectionRect>> QVTextLayout::selectionRectsWithOnlyStartAndEndForRange(
    const std::shared_ptr<const QVTextRange>& range) const {
    auto rects = selectionRectsForRange(range);
    std::erase_if(rects, [](const auto& r) { return !r->containsStart && !r->containsEnd; });
    return rects;
}

std::shared_ptr<const QVTextRange> QVTextLayout::textRangeAtPoint(gfx::Point point) const {
    std::size_t lineIndex = lineIndexForPoint(point);
    if (lineIndex == kRangesNotFound) return nullptr;
    if (textPositionForPoint(point, lineIndex) == kRangesNotFound) return nullptr;
    auto p = closestPositionToPoint(point);
    if (!p) return nullptr;
    bool rtl = isRightToLeftInLine(lines_[lineIndex].get(), point);
    gfx::Rect caret = caretRectForPosition(p.get());
    if (QVTextRectIsNull(caret)) return nullptr;
    std::int64_t direction;
    if (qvRangesVertical(*this)) {
        direction = !rtl && point.y <= caret.origin.y ? QVTextLayoutDirectionUp : QVTextLayoutDirectionDown;
    } else {
        direction = point.x <= caret.origin.x && !rtl ? QVTextLayoutDirectionLeft : QVTextLayoutDirectionRight;
    }
    return textRangeByExtendingPosition(p, direction, 1);
}

std::shared_ptr<const QVTextRange> QVTextLayout::closestTextRangeAtPoint(gfx::Point point) const {
    auto p = closestPositionToPoint(point);
    if (!p) return nullptr;
    std::size_t lineIndex = lineIndexForPosition(p.get());
    if (lineIndex == kRangesNotFound) return nullptr;
    const QVTextLine& line = *lines_[lineIndex];
    gfx::Rect caret = caretRectForPosition(p.get());
    if (QVTextRectIsNull(caret)) return nullptr;
    bool v = qvRangesVertical(*this);
    std::size_t o = qvRangesOffset(*p);
    std::int64_t direction;
    if (o < line.range().end() && o > line.range().location) {
        bool rtl = isRightToLeftInLine(&line, point);
        if (v) direction = !rtl && point.y <= caret.origin.y ? QVTextLayoutDirectionUp : QVTextLayoutDirectionDown;
        else direction = point.x <= caret.origin.x && !rtl ? QVTextLayoutDirectionLeft : QVTextLayoutDirectionRight;
    } else if (o <= line.range().location && o < line.range().end()) {
        direction = v ? QVTextLayoutDirectionDown : QVTextLayoutDirectionRight;
    } else {
        direction = v ? QVTextLayoutDirectionUp : QVTextLayoutDirectionLeft;
    }
    return textRangeByExtendingPosition(p, direction, 1);
}

std::shared_ptr<const QVTextRange> QVTextLayout::textRangeByExtendingPosition(
    const std::shared_ptr<const QVTextPosition>& position) const {
    if (!position || position->offset() < 0) return nullptr;
    base::Range V = visibleRange_;
    std::size_t o = qvRangesOffset(*position);
    if (o < V.location || o > V.end()) return nullptr;
    if (o == V.location) return qvRangesEmpty(o, QVTextAffinityForward);
    if (o == V.end()) return qvRangesEmpty(o, QVTextAffinityBackward);

    base::Range B;
    if (text_->attribute(QVTextBindingAttributeName, o, &B, base::Range{0, text_->length()}) && B.length > 0 &&
        B.location >= V.location && B.end() <= V.end() && B.location < o) {
        return QVTextRange::rangeWithRange(B);
    }

    std::size_t lineIndex = lineIndexForPosition(position.get());
    if (lineIndex != kRangesNotFound) {
        std::shared_ptr<const QVTextRange> unit;
        auto take = [&](std::size_t left, std::size_t right, double, double) { unit = qvRangesOf(left, right); };
        const QVTextLine* line = lines_[lineIndex].get();
        if (insideEmoji(line, o, take) || insideComposedCharacterSequences(line, o, take)) return unit;
    }

    const std::u16string& chars = text_->utf16();
    if (V.location < o && o < V.end() && o <= chars.size()) {
        char16_t c = chars[o - 1];
        if (c == u'\r' && o < chars.size() && chars[o] == u'\n') return qvRangesOf(o - 1, o + 1);
        if (qvRangesIsLineBreak(c) && position->affinity() == QVTextAffinityBackward) {
            std::size_t n = o >= 2 && chars[o - 2] == u'\r' && chars[o - 1] == u'\n' ? 2 : 1;
            return QVTextRange::rangeWithStart(qvRangesPosition(o - n), position);
        }
    }
    return qvRangesEmpty(o, position->affinity());
}

std::shared_ptr<const QVTextRange> QVTextLayout::textRangeByExtendingPosition(
    const std::shared_ptr<const QVTextPosition>& position, std::int64_t direction, std::int64_t offset) const {
    if (!position || position->offset() < 0) return nullptr;
    base::Range V = visibleRange_;
    std::size_t o = qvRangesOffset(*position);
    if (o < V.location || o > V.end()) return nullptr;
    if (offset == 0) return textRangeByExtendingPosition(position);

    bool v = qvRangesVertical(*this);
    bool forward = direction == QVTextLayoutDirectionDown || (!v && direction == QVTextLayoutDirectionRight) ||
                   (v && direction == QVTextLayoutDirectionLeft);
    if (offset < 0) {
        forward = !forward;
        offset = -offset;
    }
    auto n = static_cast<std::size_t>(offset);
    if (forward && o == V.end()) return qvRangesEmpty(V.end(), QVTextAffinityBackward);
    if (!forward && o == V.location) return qvRangesEmpty(V.location, QVTextAffinityForward);

    auto u = textRangeByExtendingPosition(position);
    if (!u) return nullptr;
    auto toEnd = QVTextRange::rangeWithStart(u->start(), qvRangesPosition(V.end()));
    auto fromStart = QVTextRange::rangeWithStart(qvRangesPosition(V.location), u->end());

    bool acrossRows = v ? (direction == QVTextLayoutDirectionLeft || direction == QVTextLayoutDirectionRight)
                        : (direction == QVTextLayoutDirectionUp || direction == QVTextLayoutDirectionDown);
    if (acrossRows) {
        std::size_t lineIndex = lineIndexForPosition(position.get());
        if (lineIndex == kRangesNotFound) return nullptr;
        std::size_t row = lines_[lineIndex]->row;
        std::size_t target;
        if (forward) {
            target = row + n;
            if (target >= rowCount_) return toEnd;
        } else {
            if (n > row) return fromStart;
            target = row - n;
        }
        double t = offsetForTextPosition(o, lineIndex);
        if (t == QVTextNoOffset) return nullptr;
        std::size_t firstLine = lineIndexForRow(target), count = lineCountForRow(target);
        if (firstLine == kRangesNotFound || count == 0 || count == kRangesNotFound) return nullptr;
        std::size_t chosen = kRangesNotFound;
        bool contained = false;
        double smallestStart = 0, largestEnd = 0;
        std::size_t smallestLine = kRangesNotFound, largestLine = kRangesNotFound;
        bool atOrBeforeAll = true;
        for (std::size_t i = firstLine; i < firstLine + count && i < lines_.size(); ++i) {
            gfx::Rect b = lines_[i]->bounds();
            double lo = v ? b.minY() : b.minX(), hi = v ? b.maxY() : b.maxX();
            if (lo <= t && t <= hi) {
                chosen = i;
                contained = true;
                break;
            }
            if (t > lo) atOrBeforeAll = false;
            if (smallestLine == kRangesNotFound || lo < smallestStart) { smallestStart = lo; smallestLine = i; }
            if (largestLine == kRangesNotFound || hi > largestEnd) { largestEnd = hi; largestLine = i; }
        }
        if (!contained) chosen = atOrBeforeAll ? smallestLine : largestLine;
        if (chosen == kRangesNotFound) return nullptr;
        const QVTextLine& line = *lines_[chosen];
        gfx::Point at = v ? gfx::Point{line.position().x, t} : gfx::Point{t, line.position().y};
        std::size_t index = textPositionForPoint(at, chosen);
        if (index == kRangesNotFound) return nullptr;
        const std::u16string& chars = text_->utf16();
        if (!contained && index == line.range().end() && index > line.range().location && index <= chars.size() &&
            qvRangesIsLineBreak(chars[index - 1])) {
            index -= index >= 2 && chars[index - 2] == u'\r' && chars[index - 1] == u'\n' ? 2 : 1;
        }
        auto w = textRangeByExtendingPosition(qvRangesPosition(index));
        if (!w) return nullptr;
        return forward ? QVTextRange::rangeWithStart(u->start(), w->end())
                       : QVTextRange::rangeWithStart(w->start(), u->end());
    }

    if (forward) {
        if (o + n >= V.end()) return toEnd;
    } else {
        if (n >= o || o - n <= V.location) return fromStart;
    }
    std::size_t targetOffset = forward ? o + n : o - n;
    auto w = textRangeByExtendingPosition(qvRangesPosition(targetOffset));
    if (!w) return nullptr;
    auto start = w->start()->compare(u->start()) < 0 ? w->start() : u->start();
    auto end = w->end()->compare(u->end()) > 0 ? w->end() : u->end();
    return QVTextRange::rangeWithStart(start, end);
}

std::shared_ptr<const QVTextPosition> QVTextLayout::positionForPoint(
    gfx::Point point, const std::shared_ptr<const QVTextPosition>& oldPosition,
    const std::shared_ptr<const QVTextPosition>& otherPosition) const {
    if (!oldPosition || !otherPosition) return oldPosition;
    auto p = closestPositionToPoint(point);
    if (!p) return oldPosition;
    int oldSide = oldPosition->compare(otherPosition);
    if (p->compare(otherPosition) == oldSide && p->offset() != otherPosition->offset()) return p;

    std::size_t otherLine = lineIndexForPosition(otherPosition.get());
    if (otherLine == kRangesNotFound) return oldPosition;
    const QVTextRowEdge& edge = lineRowsEdge_[lines_[otherLine]->row];
    double m = (edge.head + edge.foot) * 0.5;
    bool v = qvRangesVertical(*this);
    auto q = closestPositionToPoint(v ? gfx::Point{m, point.y} : gfx::Point{point.x, m});
    if (!q) return oldPosition;
    if (q->compare(otherPosition) != oldSide || q->offset() == otherPosition->offset()) {
        bool oldBefore = oldSide < 0;
        std::int64_t direction = oldBefore ? (v ? QVTextLayoutDirectionUp : QVTextLayoutDirectionLeft)
                                           : (v ? QVTextLayoutDirectionDown : QVTextLayoutDirectionRight);
        auto unit = textRangeByExtendingPosition(otherPosition, direction, 1);
        if (!unit) return oldPosition;
        return oldBefore ? unit->start() : unit->end();
    }
    return q;
}
