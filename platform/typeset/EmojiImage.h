#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/gfx/Point.h"
#include "platform/typeset/TextLine.h"

namespace gfx {
class Image;
}

namespace typeset {

// An emoji line laid out to fit a square (in pixels): colour emoji glyphs are wider
// (about 1.27 em) and taller than their font size, so a font as large as the
// square would spill over its right and bottom edges. The font shrinks until
// the whole ink fits, and the origin centres the ink in the square.
struct FittedEmoji {
    TextLine line;
    gfx::Point baseline;  // where to draw the line in the square
};

// Null for empty text, a side below 1 or no colour emoji font.
std::optional<FittedEmoji> fitEmojiLine(std::string_view text, double side);

// `text` drawn with the colour emoji font into a square image of size × size
// points at `scale`, the whole ink inside it and centred. Null for empty text
// or a size below 1 point.
std::shared_ptr<gfx::Image> emojiImage(std::string_view text, double size, double scale);

} // namespace typeset
