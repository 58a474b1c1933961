#pragma once

#include <memory>
#include <string_view>

namespace gfx {
class Image;
}

namespace typeset {

// `text` drawn with the colour emoji font at `size` points into a square
// image of size × size points at `scale`, the glyphs' ink top at the top edge
// and the line starting at the left edge. Null for empty text or a size
// below 1 point.
std::shared_ptr<gfx::Image> emojiImage(std::string_view text, double size, double scale);

} // namespace typeset
