#pragma once

#include "platform/typeset/TextMeasurer.h"

namespace typeset {

// The text measurer on the typesetter: the same breaks, fallback and metrics
// as laid-out attributed text. Follows every rule of TextMeasurer.
class TypesetTextMeasurer : public TextMeasurer {
public:
    TextLayout layout(std::string_view text, std::shared_ptr<const Font> font, gfx::Size maxSize,
                      LineBreakMode mode = LineBreakMode::WordWrap, int numberOfLines = 0) const override;
};

} // namespace typeset
