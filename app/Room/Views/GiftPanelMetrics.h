#pragma once

// The screen measures the gift panels lay themselves out by: the portrait
// screen (width the shorter side) and the layout scale (width / 320, at most
// 1.5 on a pad), read from the device settings at each use so a panel
// follows the screen it is made on. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/gfx/Size.h"

namespace gfx {
class Image;
}
namespace typeset {
class Font;
}

namespace gift_panel {

gfx::Size portraitScreenSize();
double layoutScale();

inline gfx::Color hex(std::uint32_t rgb, double alpha = 1) { return gfx::Color::fromRgb(rgb, alpha); }
std::shared_ptr<const typeset::Font> systemFont(double size);
std::shared_ptr<const typeset::Font> boldSystemFont(double size);
std::shared_ptr<const typeset::Font> namedFont(const char* family, double size);
std::shared_ptr<gfx::Image> skinImage(const char* key);
// A one-colour picture for button backgrounds.
std::shared_ptr<gfx::Image> colorImage(const gfx::Color& color);

} // namespace gift_panel
