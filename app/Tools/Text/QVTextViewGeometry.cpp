// The positional half of the text-input protocol: positions and ranges the
// input system asks for, each corrected into the text and, where the layout
// answers in its own coordinates, converted into the view's.
#include <limits>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextView.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/ParagraphStyle.h"

namespace {

std::int64_t qvGeometryLength(const typeset::AttributedString& text) { return static_cast<std::int64_t>(text.length()); }

} // namespace

QVTextPositionPtr QVTextView::beginningOfDocument() const { return QVTextPosition::positionWithOffset(0); }

QVTextPositionPtr QVTextView::endOfDocument() const {
    return QVTextPosition::positionWithOffset(qvGeometryLength(*innerText_));
}

QVTextPositionPtr QVTextView::positionFromPosition(const QVTextPositionPtr& position, std::int64_t offset) {
    if (!position) return nullptr;
    if (offset == 0) return position;
    const std::int64_t length = qvGeometryLength(*innerText_);
    std::int64_t n = position->offset() + offset;
    if (n < 0 || n > length) return nullptr;
    if (n > 0 && n < length) {
        _updateIfNeeded();
        // A move never stops inside a unit the layout keeps whole.
        if (innerLayout_)
            if (auto unit = innerLayout_->textRangeByExtendingPosition(QVTextPosition::positionWithOffset(n));
                unit && !unit->isEmpty())
                n = offset < 0 ? unit->start()->offset() : unit->end()->offset();
    }
    return _correctedTextPosition(QVTextPosition::positionWithOffset(n));
}

QVTextPositionPtr QVTextView::positionFromPositionInDirection(const QVTextPositionPtr& position,
                                                              QVTextLayoutDirection direction, std::int64_t offset) {
    _updateIfNeeded();
    if (!innerLayout_ || !position) return nullptr;
    auto range = innerLayout_->textRangeByExtendingPosition(position, direction, offset);
    if (!range) return nullptr;
    const bool vertical = innerContainer_->isVerticalForm();
    const bool takeEnd = (!vertical && direction == QVTextLayoutDirectionRight) ||
                         (vertical && direction == QVTextLayoutDirectionLeft) || direction == QVTextLayoutDirectionDown;
    QVTextPositionPtr result = takeEnd ? range->end() : range->start();
    const std::int64_t length = qvGeometryLength(*innerText_);
    if (result->offset() > length) result = QVTextPosition::positionWithOffset(length, QVTextAffinityBackward);
    return _correctedTextPosition(result);
}

QVTextRangePtr QVTextView::textRangeFromPosition(const QVTextPositionPtr& from, const QVTextPositionPtr& to) const {
    return QVTextRange::rangeWithStart(from, to);
}

int QVTextView::comparePosition(const QVTextPositionPtr& position, const QVTextPositionPtr& other) const {
    return position ? position->compare(other) : 0;
}

std::int64_t QVTextView::offsetFromPosition(const QVTextPositionPtr& from, const QVTextPositionPtr& to) const {
    if (!from || !to) return 0;
    return to->offset() - from->offset();
}

QVTextPositionPtr QVTextView::positionWithinRangeFarthestInDirection(const QVTextRangePtr& range,
                                                                     QVTextLayoutDirection direction) const {
    if (!range) return nullptr;
    const base::Range r = range->asRange();
    if (direction == QVTextLayoutDirectionLeft || direction == QVTextLayoutDirectionUp)
        return QVTextPosition::positionWithOffset(static_cast<std::int64_t>(r.location));
    return QVTextPosition::positionWithOffset(static_cast<std::int64_t>(r.location + r.length), QVTextAffinityBackward);
}

QVTextRangePtr QVTextView::characterRangeByExtendingPosition(const QVTextPositionPtr& position,
                                                             QVTextLayoutDirection direction) {
    _updateIfNeeded();
    if (!innerLayout_ || !position) return nullptr;
    return _correctedTextRange(innerLayout_->textRangeByExtendingPosition(position, direction, 1));
}

QVTextPositionPtr QVTextView::closestPositionToPointWithinRange(gfx::Point point, const QVTextRangePtr& range) {
    auto position = closestPositionToPoint(point);
    if (!position) return nullptr;
    auto within = _correctedTextRange(range);
    if (!within) return position;
    if (position->compare(within->start()) < 0) return within->start();
    if (position->compare(within->end()) > 0) return within->end();
    return position;
}

QVTextRangePtr QVTextView::characterRangeAtPoint(gfx::Point point) {
    _updateIfNeeded();
    if (!innerLayout_) return nullptr;
    return _correctedTextRange(innerLayout_->closestTextRangeAtPoint(_convertPointToLayout(point)));
}

gfx::Rect QVTextView::firstRectForRange(const QVTextRangePtr& range) {
    _updateIfNeeded();
    if (!innerLayout_) return {};
    gfx::Rect rect = innerLayout_->firstRectForRange(range);
    if (QVTextRectIsNull(rect)) rect = gfx::Rect{};
    return _convertRectFromLayout(rect);
}

std::vector<std::shared_ptr<QVTextSelectionRect>> QVTextView::selectionRectsForRange(const QVTextRangePtr& range) {
    _updateIfNeeded();
    if (!innerLayout_) return {};
    auto rects = innerLayout_->selectionRectsForRange(range);
    for (auto& rect : rects) rect->rect = _convertRectFromLayout(rect->rect);
    return rects;
}

QVTextAffinity QVTextView::selectionAffinity() const {
    return selectedTextRange_->end()->affinity() != 0 ? QVTextAffinityBackward : QVTextAffinityForward;
}

void QVTextView::setSelectionAffinity(QVTextAffinity affinity) {
    selectedTextRange_ = QVTextRange::rangeWithRange(selectedTextRange_->asRange(),
                                                     affinity != 0 ? QVTextAffinityBackward : QVTextAffinityForward);
    _updateSelectionView();
}

typeset::WritingDirection QVTextView::baseWritingDirectionForPosition(const QVTextPositionPtr& position,
                                                                      std::int64_t) const {
    auto corrected = _correctedTextPosition(position);
    const std::int64_t length = qvGeometryLength(*innerText_);
    if (!corrected || length == 0) return typeset::WritingDirection::Natural;
    std::int64_t index = corrected->offset();
    if (index == length) --index;
    auto style = QVTextParagraphStyleAtIndex(*innerText_, static_cast<std::size_t>(index));
    return style ? style->baseWritingDirection : typeset::WritingDirection::Natural;
}

std::optional<typeset::TextAttributes> QVTextView::textStylingAtPosition(const QVTextPositionPtr& position,
                                                                         std::int64_t direction) const {
    if (!position) return std::nullopt;
    const std::int64_t length = qvGeometryLength(*innerText_);
    if (length == 0) return holderAttributes();
    const std::int64_t offset = position->offset();
    if (offset < 0 || offset > length) return std::nullopt;
    std::int64_t index = offset;
    // Backward at 0 there is nothing before: the attributes at 0 serve.
    if ((offset == length || direction == 1) && offset > 0) --index;
    return innerText_->attributesAt(static_cast<std::size_t>(index));
}

QVTextPositionPtr QVTextView::positionWithinRangeAtCharacterOffset(const QVTextRangePtr& range,
                                                                   std::int64_t offset) const {
    if (!range) return nullptr;
    if (offset < range->start()->offset() || offset > range->end()->offset()) return nullptr;
    if (offset == range->start()->offset()) return range->start();
    if (offset == range->end()->offset()) return range->end();
    return QVTextPosition::positionWithOffset(offset);
}

std::int64_t QVTextView::characterOffsetOfPositionWithinRange(const QVTextPositionPtr& position,
                                                              const QVTextRangePtr&) const {
    return position ? position->offset() : std::numeric_limits<std::int64_t>::max();
}
