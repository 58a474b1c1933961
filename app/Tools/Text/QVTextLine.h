#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Range.h"
#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"

class QVTextAttachment;
namespace typeset {
class TypesetLine;
}

// How the glyphs of one stretch of a run are drawn in vertical form.
using QVTextRunGlyphDrawMode = std::uint64_t;
inline constexpr QVTextRunGlyphDrawMode QVTextRunGlyphDrawModeSideways = 0;
inline constexpr QVTextRunGlyphDrawMode QVTextRunGlyphDrawModeUpright = 1;
inline constexpr QVTextRunGlyphDrawMode QVTextRunGlyphDrawModeUprightShifted = 2;

struct QVTextRunGlyphRange {
    base::Range glyphRangeInRun;
    QVTextRunGlyphDrawMode drawMode = QVTextRunGlyphDrawModeSideways;

    static QVTextRunGlyphRange rangeWithRange(base::Range range, QVTextRunGlyphDrawMode mode) { return {range, mode}; }
    bool operator==(const QVTextRunGlyphRange&) const = default;
};

// The characters that stand upright in vertical form, and the punctuation
// among them that is also shifted by half an advance.
bool QVTextVerticalFormUprightCharacter(char32_t c);
bool QVTextVerticalFormShiftCharacter(char32_t c);

// One typeset line of a layout with where it stands (baseline origin, y
// down), its metrics, bounds, place among lines and rows, and attachments.
// Built by one thread and read-only once its layout is finished.
class QVTextLine {
public:
    // Null for a null line.
    static std::shared_ptr<QVTextLine> lineWithCTLine(std::shared_ptr<const typeset::TypesetLine> line, gfx::Point position,
                                                      bool vertical);
    // A typeset line kept from before an edit that moved it along the text:
    // its string indices plus `stringShift` are those of this line's text.
    static std::shared_ptr<QVTextLine> lineWithCTLine(std::shared_ptr<const typeset::TypesetLine> line, gfx::Point position,
                                                      bool vertical, std::size_t stringShift);

    // The same typeset line as `line` (one without attachments, set in rows)
    // at `position`, moved along the text by `stringShift` more: what an edit
    // above a line does to it. Nothing of the typeset line is read again.
    static QVTextLine lineMovedFrom(const QVTextLine& line, gfx::Point position, std::size_t stringShift);
    // The line of a (non-null) typeset line, as a value (for lines kept together).
    static QVTextLine lineWithCTLineValue(std::shared_ptr<const typeset::TypesetLine> line, gfx::Point position,
                                          bool vertical, std::size_t stringShift);

    const std::shared_ptr<const typeset::TypesetLine>& CTLine() const { return line_; }
    void setCTLine(std::shared_ptr<const typeset::TypesetLine> line);

    std::size_t index = 0;
    std::size_t row = 0;
    // Vertical form: one list per glyph run, in run order.
    std::vector<std::vector<QVTextRunGlyphRange>> verticalRotateRange;

    std::size_t rowIndex() const { return row; }
    gfx::Point position() const { return position_; }
    void setPosition(gfx::Point position);

    bool vertical() const { return vertical_; }
    // What to add (modulo 2^64) to the typeset line's string indices for this
    // line's; range() and the attachment ranges have it added already.
    std::size_t stringShift() const { return stringShift_; }
    base::Range range() const { return range_; }
    gfx::Rect bounds() const { return bounds_; }
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }
    double leading() const { return leading_; }
    double lineWidth() const { return lineWidth_; }
    double trailingWhitespaceWidth() const { return trailingWhitespaceWidth_; }
    double firstGlyphPos() const { return firstGlyphPos_; }

    gfx::Size size() const { return bounds_.size; }
    double width() const { return bounds_.size.width; }
    double height() const { return bounds_.size.height; }
    double top() const { return bounds_.minY(); }
    double bottom() const { return bounds_.maxY(); }
    double left() const { return bounds_.minX(); }
    double right() const { return bounds_.maxX(); }

    // Parallel; empty when the line holds no attachment.
    const std::vector<std::shared_ptr<QVTextAttachment>>& attachments() const { return attachments_; }
    const std::vector<base::Range>& attachmentRanges() const { return attachmentRanges_; }
    const std::vector<gfx::Rect>& attachmentRects() const { return attachmentRects_; }

    std::string description() const;

    // Vertical form: the draw mode groups of every run, looking characters up in `text`.
    void computeVerticalRotateRange(const std::u16string& text);

    // A line without a typeset line, from metrics alone (for measuring rules).
    static std::shared_ptr<QVTextLine> lineWithMetrics(gfx::Point position, bool vertical, double ascent, double descent,
                                                       double width, double firstGlyphPos);

    explicit QVTextLine(gfx::Point position, bool vertical) : position_(position), vertical_(vertical) {}

private:
    void reloadBounds();
    void placeBounds();
    void collectAttachments();

    std::shared_ptr<const typeset::TypesetLine> line_;
    gfx::Point position_;
    bool vertical_ = false;
    std::size_t stringShift_ = 0;
    base::Range range_{0, 0};
    gfx::Rect bounds_;
    double ascent_ = 0, descent_ = 0, leading_ = 0, lineWidth_ = 0, trailingWhitespaceWidth_ = 0, firstGlyphPos_ = 0;
    std::vector<std::shared_ptr<QVTextAttachment>> attachments_;
    std::vector<base::Range> attachmentRanges_;
    std::vector<gfx::Rect> attachmentRects_;
};
