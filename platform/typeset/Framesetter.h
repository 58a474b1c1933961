#pragma once

#include <memory>

#include "platform/gfx/Size.h"
#include "platform/typeset/TypesetFrame.h"

namespace typeset {

class AttributedString;
class ShapedText;

// Sets a text in frames. Keeps its own copy of the text and the text's
// shaping (fonts after fallback, bidi, scripts, glyphs), so frames of
// different ranges and paths share that work. Immutable after creation: one
// framesetter may make frames on several threads at once.
//
//   create(text)
//   create(text, previous): after an edit, `previous` being the framesetter of
//     the text before it; paragraphs the edit left alone keep their shaping,
//     and an edited paragraph that of its start up to shortly before the edit
//   createFrame(range, path, attributes): range length 0 means to the end;
//     nothing when the range does not lie within the text
//   createFrame(range, rect, attributes): a rectangle (y up) without a path
//   createFrame(..., previous): after an edit, `previous` being a frame the
//     framesetter this one was created from made with the same range start,
//     rectangle and attributes; its lines that the edit cannot reach are kept
//     (another frame is simply set anew)
//   lineBreak(start, width): where a line starting at `start` ends
//   line(range): the typeset line of a range, as a frame would set it
//   suggestFrameSize(range, constraints, &fitRange): the size the text needs
//     within constraints (a non-positive or infinite side means no limit)
class Framesetter {
public:
    static std::shared_ptr<const Framesetter> create(const AttributedString& text);
    static std::shared_ptr<const Framesetter> create(const AttributedString& text, const Framesetter* previous);
    // A text nobody changes any more is kept as it is, not copied.
    static std::shared_ptr<const Framesetter> create(std::shared_ptr<const AttributedString> text,
                                                     const Framesetter* previous);
    explicit Framesetter(std::shared_ptr<const ShapedText> shaped);

    TypesetFramePtr createFrame(base::Range range, const gfx::Path& path, const FrameAttributes& attributes = {}) const;
    TypesetFramePtr createFrame(base::Range range, const gfx::Rect& rect, const FrameAttributes& attributes = {}) const;
    TypesetFramePtr createFrame(base::Range range, const gfx::Path& path, const FrameAttributes& attributes,
                                const TypesetFrame* previous) const;
    TypesetFramePtr createFrame(base::Range range, const gfx::Rect& rect, const FrameAttributes& attributes,
                                const TypesetFrame* previous) const;
    std::size_t lineBreak(std::size_t start, double width) const;
    // The line of a range (within the text), without a frame.
    TypesetLinePtr line(base::Range range) const;
    gfx::Size suggestFrameSize(base::Range range, gfx::Size constraints, base::Range* fitRange = nullptr) const;

    const AttributedString& text() const;
    // Paragraphs shaped for this framesetter (not taken from the previous one).
    std::size_t paragraphsShaped() const;
    // UTF-16 units shaped for this framesetter.
    std::size_t unitsShaped() const;

private:
    TypesetFramePtr build(base::Range range, const gfx::Path& path, std::optional<gfx::Rect> rect,
                          const FrameAttributes& attributes, const TypesetFrame* previous) const;

    std::shared_ptr<const ShapedText> shaped_;
};

} // namespace typeset
