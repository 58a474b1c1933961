#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/base/Range.h"
#include "platform/gfx/Rect.h"

// Which character a position belongs to: the one after it (forward) or the one
// before it (backward, the end of a line rather than the start of the next).
using QVTextAffinity = std::int64_t;
inline constexpr QVTextAffinity QVTextAffinityForward = 0;
inline constexpr QVTextAffinity QVTextAffinityBackward = 1;

// Directions of the text-input protocol.
using QVTextLayoutDirection = std::int64_t;
inline constexpr QVTextLayoutDirection QVTextLayoutDirectionRight = 2;
inline constexpr QVTextLayoutDirection QVTextLayoutDirectionLeft = 3;
inline constexpr QVTextLayoutDirection QVTextLayoutDirectionUp = 4;
inline constexpr QVTextLayoutDirection QVTextLayoutDirectionDown = 5;

// The null rectangle (no rectangle at all, unlike an empty one) and the caret
// coordinate that stands for "none".
inline constexpr gfx::Rect QVTextRectNull{std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::infinity(), 0, 0};
inline constexpr double QVTextNoOffset = std::numeric_limits<double>::max();
bool QVTextRectIsNull(const gfx::Rect& rect);
// Union in which the null rectangle adds nothing.
gfx::Rect QVTextRectUnion(const gfx::Rect& a, const gfx::Rect& b);

// A place in text: a UTF-16 offset with an affinity. Never changes.
class QVTextPosition : public base::Object {
    QV_CLASS(QVTextPosition, base::Object)
public:
    QVTextPosition() = default;
    QVTextPosition(std::int64_t offset, QVTextAffinity affinity) : offset_(offset), affinity_(affinity) {}
    static std::shared_ptr<QVTextPosition> positionWithOffset(std::int64_t offset,
                                                             QVTextAffinity affinity = QVTextAffinityForward);

    std::int64_t offset() const { return offset_; }
    QVTextAffinity affinity() const { return affinity_; }

    // -1, 0 or +1; at equal offsets backward comes first; a null other gives -1.
    int compare(const QVTextPosition* other) const;
    int compare(const std::shared_ptr<const QVTextPosition>& other) const { return compare(other.get()); }

    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    base::ObjectPtr copy() const override;

private:
    std::int64_t offset_ = 0;
    QVTextAffinity affinity_ = QVTextAffinityForward;
};

using QVTextPositionPtr = std::shared_ptr<const QVTextPosition>;

// Two positions, the start never after the end. Never changes.
class QVTextRange : public base::Object {
    QV_CLASS(QVTextRange, base::Object)
public:
    // The empty range at 0.
    QVTextRange();
    static std::shared_ptr<QVTextRange> defaultRange();
    static std::shared_ptr<QVTextRange> rangeWithRange(base::Range range, QVTextAffinity affinity = QVTextAffinityForward);
    // Null when either is null; otherwise ordered by compare().
    static std::shared_ptr<QVTextRange> rangeWithStart(const QVTextPositionPtr& start, const QVTextPositionPtr& end);

    const QVTextPositionPtr& start() const { return start_; }
    const QVTextPositionPtr& end() const { return end_; }
    bool isEmpty() const { return start_->offset() == end_->offset(); }
    base::Range asRange() const;

    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    base::ObjectPtr copy() const override;

private:
    QVTextPositionPtr start_;
    QVTextPositionPtr end_;
};

using QVTextRangePtr = std::shared_ptr<const QVTextRange>;

// One rectangle of a selection with its flags.
class QVTextSelectionRect : public base::Object {
    QV_CLASS(QVTextSelectionRect, base::Object)
public:
    gfx::Rect rect;
    std::int64_t writingDirection = 0;
    bool containsStart = false;
    bool containsEnd = false;
    bool isVertical = false;

    base::ObjectPtr copy() const override;
};

using QVTextSelectionRectPtr = std::shared_ptr<QVTextSelectionRect>;
