#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"
#include "platform/base/Range.h"
#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Size.h"

namespace typeset {
class TypesetRun;
}

namespace gfx {
class Context;
}
namespace typeset {
class AttributedString;
class Framesetter;
class TypesetFrame;
}
namespace ui {
class View;
}
class QVTextAttachment;
class QVTextContainer;
class QVTextDebugOption;
class QVTextLine;
class QVTextPosition;
class QVTextRange;
class QVTextSelectionRect;

// Extent of one row across the rows: top and bottom (in vertical form the
// right and left edge of the column). Neighbouring rows share their boundary.
struct QVTextRowEdge {
    double head = 0;
    double foot = 0;
};

// The immutable result of laying out a range of an attributed string in a
// container: lines grouped into rows, the row limit and truncation applied,
// attachments collected, the size the text needs. Built on any thread and
// read or drawn from many at once.
class QVTextLayout : public base::Object, public base::Coding {
    QV_CLASS(QVTextLayout, base::Object)
public:
    static std::shared_ptr<QVTextLayout> layoutWithContainerSize(gfx::Size size,
                                                                 const std::shared_ptr<const typeset::AttributedString>& text);
    static std::shared_ptr<QVTextLayout> layoutWithContainer(const std::shared_ptr<const QVTextContainer>& container,
                                                             const std::shared_ptr<const typeset::AttributedString>& text);
    // Null when either is missing, the range ends past the text, or no frame can be made.
    static std::shared_ptr<QVTextLayout> layoutWithContainer(const std::shared_ptr<const QVTextContainer>& container,
                                                             const std::shared_ptr<const typeset::AttributedString>& text,
                                                             base::Range range);
    // The same after an edit: the paragraphs the edit left alone keep the
    // shaping `previous` (the layout before the edit) has for them.
    static std::shared_ptr<QVTextLayout> layoutWithContainer(const std::shared_ptr<const QVTextContainer>& container,
                                                             const std::shared_ptr<const typeset::AttributedString>& text,
                                                             base::Range range,
                                                             const std::shared_ptr<const QVTextLayout>& previous);
    // One layout per container, each going on where the previous one stopped.
    static std::optional<std::vector<std::shared_ptr<QVTextLayout>>> layoutWithContainers(
        const std::vector<std::shared_ptr<const QVTextContainer>>& containers,
        const std::shared_ptr<const typeset::AttributedString>& text);
    static std::optional<std::vector<std::shared_ptr<QVTextLayout>>> layoutWithContainers(
        const std::vector<std::shared_ptr<const QVTextContainer>>& containers,
        const std::shared_ptr<const typeset::AttributedString>& text, base::Range range);

    // The layout's own copy, read-only.
    std::shared_ptr<const QVTextContainer> container() const { return container_; }
    std::shared_ptr<const typeset::AttributedString> text() const { return text_; }
    const std::shared_ptr<const typeset::Framesetter>& frameSetter() const { return frameSetter_; }
    const std::shared_ptr<const typeset::TypesetFrame>& frame() const { return frame_; }
    const std::vector<std::shared_ptr<QVTextLine>>& lines() const { return lines_; }
    const std::shared_ptr<QVTextLine>& truncatedLine() const { return truncatedLine_; }
    // Parallel; empty without attachments.
    const std::vector<std::shared_ptr<QVTextAttachment>>& attachments() const { return attachments_; }
    const std::vector<base::Range>& attachmentRanges() const { return attachmentRanges_; }
    const std::vector<gfx::Rect>& attachmentRects() const { return attachmentRects_; }
    const std::vector<base::ObjectPtr>& attachmentContentsSet() const { return attachmentContents_; }
    std::size_t rowCount() const { return rowCount_; }
    const std::vector<std::size_t>& lineRowsIndex() const { return lineRowsIndex_; }
    const std::vector<QVTextRowEdge>& lineRowsEdge() const { return lineRowsEdge_; }
    base::Range range() const { return range_; }
    base::Range visibleRange() const { return visibleRange_; }
    gfx::Size textBoundingSize() const { return textBoundingSize_; }
    gfx::Rect textBoundingRect() const { return textBoundingRect_; }

    bool containsHighlight() const { return containsHighlight_; }
    bool needDrawBlockBorder() const { return needDrawBlockBorder_; }
    bool needDrawBackgroundBorder() const { return needDrawBackgroundBorder_; }
    bool needDrawShadow() const { return needDrawShadow_; }
    bool needDrawUnderline() const { return needDrawUnderline_; }
    bool needDrawText() const { return needDrawText_; }
    bool needDrawAttachment() const { return needDrawAttachment_; }
    bool needDrawInnerShadow() const { return needDrawInnerShadow_; }
    bool needDrawStrikethrough() const { return needDrawStrikethrough_; }
    bool needDrawBorder() const { return needDrawBorder_; }

    // Draws into a context (may be null), placing view attachments in `view`;
    // `point` is where the layout's origin goes. A cancel answering true stops
    // before the next pass (and inside passes, before the next line).
    void drawInContext(gfx::Context* context, gfx::Size size, gfx::Point point, ui::View* view,
                       const QVTextDebugOption* debug, const std::function<bool()>& cancel) const;
    void drawInContext(gfx::Context* context, gfx::Size size, const QVTextDebugOption* debug) const;
    void addAttachmentToView(ui::View* view) const;
    void removeAttachmentFromView() const;

    base::ObjectPtr copy() const override;
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;

    // The line to draw for `line`: the truncated line in place of the one it replaces.
    const QVTextLine& lineToDraw(const QVTextLine& line) const;

    // ---- Queries about rows, lines, points and positions (any thread). Not
    // found is base::kNotFound for an index, QVTextNoOffset for a caret
    // coordinate and QVTextRectNull for a rectangle.
    std::size_t rowIndexForEdge(double edge) const;
    std::size_t closestRowIndexForEdge(double edge) const;
    std::size_t lineIndexForRow(std::size_t row) const;
    std::size_t lineCountForRow(std::size_t row) const;
    std::size_t rowIndexForLine(std::size_t line) const;
    std::size_t lineIndexForPoint(gfx::Point point) const;
    std::size_t closestLineIndexForPoint(gfx::Point point) const;
    std::size_t lineIndexForPosition(const QVTextPosition* position) const;
    double offsetForTextPosition(std::size_t position, std::size_t lineIndex) const;
    std::size_t textPositionForPoint(gfx::Point point, std::size_t lineIndex) const;
    gfx::Point linePositionForPosition(const QVTextPosition* position) const;
    std::shared_ptr<const QVTextPosition> closestPositionToPoint(gfx::Point point) const;

    // The glyph run of a line that holds a position; whether the run under a
    // point is laid right to left; whether an offset lies strictly inside a
    // composed character sequence or a colour emoji glyph (the block gets the
    // unit's edges and their caret coordinates).
    using UnitEdges = std::function<void(std::size_t left, std::size_t right, double leftOffset, double rightOffset)>;
    const typeset::TypesetRun* runForLine(const QVTextLine* line, const QVTextPosition* position) const;
    bool isRightToLeftInLine(const QVTextLine* line, gfx::Point point) const;
    bool insideComposedCharacterSequences(const QVTextLine* line, std::size_t position, const UnitEdges& block) const;
    bool insideEmoji(const QVTextLine* line, std::size_t position, const UnitEdges& block) const;

    // ---- Ranges, carets and selection rectangles (directions as QVTextLayoutDirection)
    std::shared_ptr<const QVTextRange> correctedRangeWithEdge(const std::shared_ptr<const QVTextRange>& range) const;
    gfx::Rect caretRectForPosition(const QVTextPosition* position) const;
    gfx::Rect firstRectForRange(const std::shared_ptr<const QVTextRange>& range) const;
    gfx::Rect rectForRange(const std::shared_ptr<const QVTextRange>& range) const;
    std::vector<std::shared_ptr<QVTextSelectionRect>> selectionRectsForRange(
        const std::shared_ptr<const QVTextRange>& range) const;
    std::vector<std::shared_ptr<QVTextSelectionRect>> selectionRectsWithoutStartAndEndForRange(
        const std::shared_ptr<const QVTextRange>& range) const;
    std::vector<std::shared_ptr<QVTextSelectionRect>> selectionRectsWithOnlyStartAndEndForRange(
        const std::shared_ptr<const QVTextRange>& range) const;
    std::shared_ptr<const QVTextRange> textRangeAtPoint(gfx::Point point) const;
    std::shared_ptr<const QVTextRange> closestTextRangeAtPoint(gfx::Point point) const;
    std::shared_ptr<const QVTextRange> textRangeByExtendingPosition(
        const std::shared_ptr<const QVTextPosition>& position) const;
    std::shared_ptr<const QVTextRange> textRangeByExtendingPosition(const std::shared_ptr<const QVTextPosition>& position,
                                                                    std::int64_t direction, std::int64_t offset) const;
    std::shared_ptr<const QVTextPosition> positionForPoint(gfx::Point point,
                                                           const std::shared_ptr<const QVTextPosition>& oldPosition,
                                                           const std::shared_ptr<const QVTextPosition>& otherPosition) const;

private:
    friend class QVTextLayoutBuilder;
    void adopt(QVTextLayout&& built);

    bool containsHighlight_ = false;
    bool needDrawBlockBorder_ = false;
    bool needDrawBackgroundBorder_ = false;
    bool needDrawShadow_ = false;
    bool needDrawUnderline_ = false;
    bool needDrawText_ = false;
    bool needDrawAttachment_ = false;
    bool needDrawInnerShadow_ = false;
    bool needDrawStrikethrough_ = false;
    bool needDrawBorder_ = false;
    std::shared_ptr<const QVTextContainer> container_;
    std::shared_ptr<const typeset::AttributedString> text_;
    std::shared_ptr<const typeset::Framesetter> frameSetter_;
    std::shared_ptr<const typeset::TypesetFrame> frame_;
    std::vector<std::shared_ptr<QVTextLine>> lines_;
    std::shared_ptr<QVTextLine> truncatedLine_;
    std::vector<std::shared_ptr<QVTextAttachment>> attachments_;
    std::vector<base::Range> attachmentRanges_;
    std::vector<gfx::Rect> attachmentRects_;
    std::vector<base::ObjectPtr> attachmentContents_;
    std::size_t rowCount_ = 0;
    std::vector<std::size_t> lineRowsIndex_;
    std::vector<QVTextRowEdge> lineRowsEdge_;
    base::Range range_;
    base::Range visibleRange_;
    gfx::Size textBoundingSize_;
    gfx::Rect textBoundingRect_;
};

// Lets a layout go on a background queue (a long text's takes milliseconds to
// free); a text holding attachments goes back to the main queue to be let go
// there, as attachment views must.
void QVTextLayoutReleaseInBackground(std::shared_ptr<const QVTextLayout> layout);
