#pragma once

#include <memory>
#include <optional>

#include "platform/gfx/Color.h"

namespace typeset {

class Font;

// The attributes a stretch of text carries. An absent attribute leaves the
// choice to whoever draws the text (its default font, its text colour).
struct TextAttributes {
    std::shared_ptr<const Font> font;
    std::optional<gfx::Color> foregroundColor;

    // Fonts compare by face, size and weight.
    bool operator==(const TextAttributes& other) const;
};

} // namespace typeset
