#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "platform/base/Range.h"
#include "platform/typeset/TypesetRun.h"

namespace typeset {

class AttributedString;

enum class TruncationType { Start = 0, End = 1, Middle = 2 };

// One typeset line: glyph runs in visual order, with the line's typographic
// metrics and the string range it shows. Immutable; safe to read and draw from
// any thread.
//
//   create(text)                       one line of a whole attributed string (never wraps)
//   runs(), stringRange(), glyphCount()
//   typographicBounds()                width, ascent, descent, leading (grown for
//                                      run delegates and ruby)
//   trailingWhitespaceWidth()
//   offsetForStringIndex(i, &secondary) primary caret x of a string index
//   stringIndexForPosition(x)          the nearest caret boundary (cluster-aware)
//   truncated(width, type, token)      the line cut to `width` with the token's
//                                      runs; null when the token alone does not fit
//   imageBounds(), draw(context, origin)
class TypesetLine {
public:
    TypesetLine(std::vector<TypesetRunPtr> runs, base::Range stringRange, double trailingWhitespaceWidth,
                bool rightToLeftParagraph = false);

    static std::shared_ptr<const TypesetLine> create(const AttributedString& text);

    const std::vector<TypesetRunPtr>& runs() const { return runs_; }
    base::Range stringRange() const { return range_; }
    std::size_t glyphCount() const;
    const TypographicBounds& typographicBounds() const { return bounds_; }
    double width() const { return bounds_.width; }
    double ascent() const { return bounds_.ascent; }
    double descent() const { return bounds_.descent; }
    double leading() const { return bounds_.leading; }
    double trailingWhitespaceWidth() const { return trailingWhitespace_; }
    bool isRightToLeftParagraph() const { return rtlParagraph_; }

    // The x of the caret before the character at `index` (the line's end past it).
    double offsetForStringIndex(std::size_t index, double* secondaryOffset = nullptr) const;
    // The string index of the caret boundary nearest to `x`; kNotFound for an
    // empty line.
    std::size_t stringIndexForPosition(double x) const;

    std::shared_ptr<const TypesetLine> truncated(double width, TruncationType type,
                                                 const std::shared_ptr<const TypesetLine>& token) const;

    // Ink box relative to the origin, y up.
    gfx::Rect imageBounds() const;
    // Draws with the baseline's left end at `origin` in the context's (y-down) coordinates.
    void draw(gfx::Context& context, gfx::Point origin) const;

private:
    std::vector<TypesetRunPtr> runs_;
    base::Range range_;
    TypographicBounds bounds_;
    double trailingWhitespace_ = 0;
    bool rtlParagraph_ = false;
};

using TypesetLinePtr = std::shared_ptr<const TypesetLine>;

} // namespace typeset
