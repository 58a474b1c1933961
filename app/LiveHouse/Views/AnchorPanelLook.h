#pragma once

// The small vocabulary the anchor panels share: labels in one font and
// colour, skin images by key, hex colours, and the text of a model string.
// Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gfx/Color.h"
#include "platform/ui/Label.h"

namespace base {
class String;
}
namespace gfx {
class Image;
}
namespace ui {
class ImageView;
}

namespace anchor_look {

gfx::Color hex(std::string_view text);
std::shared_ptr<gfx::Image> skin(std::string_view key);
// A clear label of the system font (bold when asked).
std::shared_ptr<ui::Label> label(const gfx::Rect& frame, double fontSize, const gfx::Color& color,
                                 ui::TextAlignment alignment = ui::TextAlignment::Left, bool bold = false);
// An image view of a skin image, sized to it.
std::shared_ptr<ui::ImageView> imageView(std::string_view key);
std::string text(const std::shared_ptr<base::String>& value);
// The single-line width of a text in a label's font.
double textWidth(const ui::Label& label, std::string_view text);
// The user card's "dd天" of a guardianship time left in milliseconds.
std::string expiryTitle(std::int64_t endTimeMs);

} // namespace anchor_look
