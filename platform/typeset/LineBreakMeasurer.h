#pragma once

#include "platform/typeset/TextMeasurer.h"

namespace typeset {

// The measurer behind TextMeasurer until the text engine brings its own:
// ICU's line and character break iterators find where lines may end,
// HarfBuzz advances (through TextLine, with per-character font fallback) give
// the widths, and the fonts' FreeType metrics give the line heights. Lines are
// filled greedily; a space at a wrap hangs past the edge and is not counted.
class LineBreakMeasurer final : public TextMeasurer {
public:
    TextLayout layout(std::string_view text, std::shared_ptr<const Font> font, gfx::Size maxSize,
                      LineBreakMode mode = LineBreakMode::WordWrap, int numberOfLines = 0) const override;
    // Without a height or line limit, lines before the edit are kept, lines
    // are broken again from the line before the one it touches, and once a
    // break lands where one did before (moved by the edit's length) with the
    // same text after it, the old lines from there are taken, moved.
    TextLayout relayout(const TextLayout& before, std::string_view beforeText, std::string_view text,
                        std::shared_ptr<const Font> font, gfx::Size maxSize,
                        LineBreakMode mode = LineBreakMode::WordWrap, int numberOfLines = 0) const override;
};

} // namespace typeset
