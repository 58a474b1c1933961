#include "app/Tools/Text/QVTextInput.h"

#include <cmath>
#include <cstdio>

#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(QVTextPosition)
QV_REGISTER_CLASS(QVTextRange)
QV_REGISTER_CLASS(QVTextSelectionRect)

bool QVTextRectIsNull(const gfx::Rect& rect) { return std::isinf(rect.origin.x) || std::isinf(rect.origin.y); }

gfx::Rect QVTextRectUnion(const gfx::Rect& a, const gfx::Rect& b) {
    if (QVTextRectIsNull(a)) return b;
    if (QVTextRectIsNull(b)) return a;
    gfx::Rect sa = a.standardized(), sb = b.standardized();
    double minX = std::min(sa.minX(), sb.minX()), minY = std::min(sa.minY(), sb.minY());
    double maxX = std::max(sa.maxX(), sb.maxX()), maxY = std::max(sa.maxY(), sb.maxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

namespace {
std::string qvTextInputAddress(const char* className, const void* object) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "<%s: %p>", className, object);
    return buffer;
}
} // namespace

// ---- QVTextPosition

std::shared_ptr<QVTextPosition> QVTextPosition::positionWithOffset(std::int64_t offset, QVTextAffinity affinity) {
    return std::make_shared<QVTextPosition>(offset, affinity);
}

int QVTextPosition::compare(const QVTextPosition* other) const {
    if (!other) return -1;
    if (offset_ < other->offset_) return -1;
    if (offset_ > other->offset_) return 1;
    if (affinity_ == QVTextAffinityBackward && other->affinity_ == QVTextAffinityForward) return -1;
    if (affinity_ == QVTextAffinityForward && other->affinity_ == QVTextAffinityBackward) return 1;
    return 0;
}

bool QVTextPosition::isEqual(const base::Object& other) const {
    auto* position = dynamic_cast<const QVTextPosition*>(&other);
    return position && position->offset_ == offset_ && position->affinity_ == affinity_;
}

std::size_t QVTextPosition::hash() const {
    return (static_cast<std::size_t>(offset_) << 1) | (affinity_ == QVTextAffinityForward ? 1 : 0);
}

std::string QVTextPosition::description() const {
    return qvTextInputAddress("QVTextPosition", this) + " (" + std::to_string(offset_) +
           (affinity_ == QVTextAffinityForward ? "F" : "B") + ")";
}

base::ObjectPtr QVTextPosition::copy() const { return std::make_shared<QVTextPosition>(offset_, affinity_); }

// ---- QVTextRange

QVTextRange::QVTextRange()
    : start_(QVTextPosition::positionWithOffset(0)), end_(QVTextPosition::positionWithOffset(0)) {}

std::shared_ptr<QVTextRange> QVTextRange::defaultRange() { return std::make_shared<QVTextRange>(); }

std::shared_ptr<QVTextRange> QVTextRange::rangeWithRange(base::Range range, QVTextAffinity affinity) {
    auto location = static_cast<std::int64_t>(range.location);
    return rangeWithStart(QVTextPosition::positionWithOffset(location, affinity),
                          QVTextPosition::positionWithOffset(location + static_cast<std::int64_t>(range.length), affinity));
}

std::shared_ptr<QVTextRange> QVTextRange::rangeWithStart(const QVTextPositionPtr& start, const QVTextPositionPtr& end) {
    if (!start || !end) return nullptr;
    auto range = std::make_shared<QVTextRange>();
    if (start->compare(end) == 1) {
        range->start_ = end;
        range->end_ = start;
    } else {
        range->start_ = start;
        range->end_ = end;
    }
    return range;
}

base::Range QVTextRange::asRange() const {
    return {static_cast<std::size_t>(start_->offset()), static_cast<std::size_t>(end_->offset() - start_->offset())};
}

bool QVTextRange::isEqual(const base::Object& other) const {
    auto* range = dynamic_cast<const QVTextRange*>(&other);
    return range && range->start_->isEqual(*start_) && range->end_->isEqual(*end_);
}

std::size_t QVTextRange::hash() const {
    std::size_t startHash = start_->hash(), reversed = 0;
    for (std::size_t i = 0; i < sizeof(std::size_t); ++i) reversed = (reversed << 8) | ((startHash >> (8 * i)) & 0xff);
    return end_->hash() + reversed;
}

std::string QVTextRange::description() const {
    return qvTextInputAddress("QVTextRange", this) + " (" + std::to_string(start_->offset()) + ", " +
           std::to_string(end_->offset() - start_->offset()) + ")" +
           (end_->affinity() == QVTextAffinityForward ? "F" : "B");
}

base::ObjectPtr QVTextRange::copy() const { return rangeWithStart(start_, end_); }

// ---- QVTextSelectionRect

base::ObjectPtr QVTextSelectionRect::copy() const { return std::make_shared<QVTextSelectionRect>(*this); }
