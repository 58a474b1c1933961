#include "app/Tools/Text/QVTextLine.h"

#include <cstdio>

#include "app/Tools/Text/QVTextAttribute.h"

namespace {

struct QVUprightSpan {
    char32_t first, last;
};

// Added spans in order, then the CJK brackets taken out again (they turn with the line).
constexpr QVUprightSpan kQVUprightAdded[] = {
    {0x1100, 0x11FF},   {0x2460, 0x24FF},   {0x2600, 0x26FF},   {0x2700, 0x27BF},   {0x2E80, 0x2EFF},
    {0x2F00, 0x2FDF},   {0x2FF0, 0x2FFF},   {0x3000, 0x303F},   {0x3040, 0x309F},   {0x30A0, 0x30FF},
    {0x3100, 0x312F},   {0x3130, 0x318F},   {0x3190, 0x319F},   {0x31A0, 0x31BF},   {0x31C0, 0x31EF},
    {0x31F0, 0x31FF},   {0x3200, 0x32FF},   {0x3300, 0x33FF},   {0x3400, 0x3E15},   {0x4E00, 0x9FCC},
    {0xAC00, 0xD7A3},   {0xD7B0, 0xD7FF},   {0xF8FF, 0xF8FF},   {0xF900, 0xFAFF},   {0xFE10, 0xFE1F},
    {0xFF00, 0xFFEF},   {0x1F200, 0x1F2FF}, {0x1F300, 0x1F5FF}, {0x1F600, 0x1F64F}, {0x1F680, 0x1F6FF},
};
constexpr QVUprightSpan kQVUprightRemoved[] = {{0x3008, 0x3011}, {0x3014, 0x301F}};

} // namespace

bool QVTextVerticalFormUprightCharacter(char32_t c) {
    for (const auto& span : kQVUprightRemoved)
        if (c >= span.first && c <= span.last) return false;
    for (const auto& span : kQVUprightAdded)
        if (c >= span.first && c <= span.last) return true;
    return false;
}

bool QVTextVerticalFormShiftCharacter(char32_t c) { return c == 0xFF0C || c == 0x3002 || c == 0x3001 || c == 0xFF0E; }

std::shared_ptr<QVTextLine> QVTextLine::lineWithMetrics(gfx::Point position, bool vertical, double ascent,
                                                        double descent, double width, double firstGlyphPos) {
    auto line = std::make_shared<QVTextLine>(position, vertical);
    line->ascent_ = ascent;
    line->descent_ = descent;
    line->lineWidth_ = width;
    line->firstGlyphPos_ = firstGlyphPos;
    line->reloadBounds();
    return line;
}

void QVTextLine::setPosition(gfx::Point position) {
    position_ = position;
    reloadBounds();
}

std::string QVTextLine::description() const {
    char text[256];
    std::snprintf(text, sizeof text, "<QVTextLine: %p> row:%zu range:%zu,%zu position:{%g, %g} bounds:{{%g, %g}, {%g, %g}}",
                  static_cast<const void*>(this), row, range_.location, range_.length, position_.x, position_.y,
                  bounds_.origin.x, bounds_.origin.y, bounds_.size.width, bounds_.size.height);
    return text;
}

QVTextLine QVTextLine::lineMovedFrom(const QVTextLine& line, gfx::Point position, std::size_t stringShift) {
    QVTextLine moved(line);
    moved.position_ = position;
    moved.stringShift_ += stringShift;
    moved.range_.location += stringShift;
    moved.placeBounds();
    return moved;
}

void QVTextLine::placeBounds() {
    const gfx::Point p = position_;
    if (vertical_) {
        bounds_ = {p.x - descent_, p.y + firstGlyphPos_, ascent_ + descent_, lineWidth_};
    } else {
        bounds_ = {p.x + firstGlyphPos_, p.y - ascent_, lineWidth_, ascent_ + descent_};
    }
}

void QVTextLine::reloadBounds() {
    placeBounds();
    attachments_.clear();
    attachmentRanges_.clear();
    attachmentRects_.clear();
    if (line_) collectAttachments();
}
