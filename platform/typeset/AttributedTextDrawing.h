#pragma once

#include <memory>
#include <vector>

#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Size.h"
#include "platform/typeset/LineBreakMode.h"
#include "platform/typeset/TypesetLine.h"

namespace gfx {
class Context;
}

namespace typeset {

class AttributedString;

// How a label lays out attributed text in a size. UI-level attributes apply
// as a platform label applies them: the interface kit's colour
// (attr::kForegroundColor) colours the text where the typesetter's is absent,
// and underline, strikethrough and background colour are drawn.
struct AttributedTextOptions {
    int numberOfLines = 0;  // 0: no limit
    // For the last line shown when text is left over: TruncateHead/Tail/Middle
    // put "…" in (in the last run's font and colour), Clip cuts, wrap modes leave it.
    LineBreakMode lastLineMode = LineBreakMode::WordWrap;
    // Measuring: without it the text is one line measured from its baseline
    // origin (the rectangle's y is minus the ascent).
    bool usesLineFragmentOrigin = true;
    // Line heights include each font's leading.
    bool usesFontLeading = false;
};

// Lines of an attributed text within a size, with baselines from the top left
// (y down). Immutable.
struct AttributedTextLayout {
    std::vector<TypesetLinePtr> lines;
    std::vector<gfx::Point> baselines;
    gfx::Size size;          // used width and height, not rounded
    bool truncated = false;  // text is left over (line limit, height or an ellipsis)
    base::Range visibleRange;
};

// A non-positive or infinite side of `maxSize` means no limit. At least one
// line is laid out for a non-empty text.
AttributedTextLayout layoutAttributedText(const AttributedString& text, gfx::Size maxSize,
                                          const AttributedTextOptions& options = {});
// The rectangle the text takes (what a label's sizing asks for).
gfx::Rect boundingRectOfAttributedText(const AttributedString& text, gfx::Size maxSize,
                                       const AttributedTextOptions& options = {});
// Draws with the layout's top left at `origin`: backgrounds, glyphs, then
// underlines and strikethroughs.
void drawAttributedText(gfx::Context& context, const AttributedTextLayout& layout, gfx::Point origin);

// Underline and strikethrough styles as the interface kit numbers them.
inline constexpr int kUnderlineStyleSingle = 0x01;
inline constexpr int kUnderlineStyleThick = 0x02;
inline constexpr int kUnderlineStyleDouble = 0x09;

} // namespace typeset
