#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Range.h"
#include "platform/gfx/Path.h"
#include "platform/typeset/TypesetLine.h"

namespace typeset {

enum class FrameProgression { TopToBottom = 0, RightToLeft = 1 };

// How a frame fills its path. The path is in the typesetter's coordinates, y up
// (callers with y-down layouts mirror it); lines start at the top of its box.
struct FrameAttributes {
    // The inside of the path by the even-odd rule; false: non-zero winding.
    bool evenOdd = true;
    // Lines keep clear of a band this wide centred on the path's outline.
    double pathWidth = 0;
    // RightToLeft: columns from right to left, each a line running down.
    FrameProgression progression = FrameProgression::TopToBottom;
};

// The lines of a text set in a path. Immutable; safe to read and draw from any
// thread. Line origins are baseline starts relative to the bottom left of the
// path's bounding box (y up), one per line; only lines that fit are laid out.
//
//   lines(), lineOrigins() / getLineOrigins(range, out), visibleStringRange(),
//   stringRange(), path(), pathBounds(), attributes(), draw(context)
class TypesetFrame {
public:
    TypesetFrame(std::vector<TypesetLinePtr> lines, std::vector<gfx::Point> origins, base::Range stringRange,
                 base::Range visibleRange, gfx::Path path, FrameAttributes attributes);

    const std::vector<TypesetLinePtr>& lines() const { return lines_; }
    const std::vector<gfx::Point>& lineOrigins() const { return origins_; }
    // Copies origins of the line range (length 0: to the end); the count copied.
    std::size_t getLineOrigins(base::Range range, gfx::Point* out) const;
    base::Range stringRange() const { return range_; }
    base::Range visibleStringRange() const { return visible_; }
    const gfx::Path& path() const { return path_; }
    gfx::Rect pathBounds() const { return bounds_; }
    const FrameAttributes& attributes() const { return attributes_; }

    // Draws every line in a y-down context whose coordinates are the path's
    // mirrored vertically (what callers that mirrored their path draw into).
    void draw(gfx::Context& context) const;

    // Lines cut for this frame rather than kept from the frame before an edit.
    std::size_t linesCut() const { return linesCut_; }
    // A line kept from the frame before an edit that moved it along the text
    // keeps the string indices it had there: its indices in this frame's text
    // are its own plus its shift (modulo 2^64; 0 for a line cut here).
    std::size_t lineShift(std::size_t line) const { return line < lineShifts_.size() ? lineShifts_[line] : 0; }
    base::Range lineStringRange(std::size_t line) const;
    // Lines below an edit kept from the frame before it, moved rather than cut again.
    std::size_t linesMoved() const { return linesMoved_; }
    // Where those lines start, here and in the frame before (valid when some moved).
    std::size_t firstMovedLine() const { return firstMoved_; }
    std::size_t firstMovedLineBefore() const { return firstMovedBefore_; }

private:
    friend class Framesetter;

    std::vector<TypesetLinePtr> lines_;
    std::vector<gfx::Point> origins_;
    base::Range range_;
    base::Range visible_;
    gfx::Path path_;
    gfx::Rect bounds_;
    FrameAttributes attributes_;
    // How the lines were cut, so that the frame after an edit keeps those the
    // edit cannot reach: the shaping they came from, and per line the index
    // past the last one its cut read and the edge the next line starts from.
    std::uint64_t shaping_ = 0;
    std::vector<std::size_t> lineReaches_;
    std::vector<double> lineEdges_;
    std::vector<double> lineDescents_;
    std::vector<std::size_t> lineShifts_;  // empty: none
    std::size_t linesCut_ = 0;
    std::size_t linesMoved_ = 0;
    std::size_t firstMoved_ = 0;
    std::size_t firstMovedBefore_ = 0;
};

using TypesetFramePtr = std::shared_ptr<const TypesetFrame>;

} // namespace typeset
