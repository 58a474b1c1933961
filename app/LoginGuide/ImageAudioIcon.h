#pragma once

// The play mark on pictures shared to QQ zone and WeChat moments, which show
// the share as a playable item.

#include <memory>

namespace gfx {
class Context;
class Image;
struct Rect;
}

// The picture with a light grey ring (radius 15) and a play triangle centred on it.
std::shared_ptr<gfx::Image> bringAutoIconImage(const gfx::Image& image);
// A filled polygon of `edge` corners stepping `offset` corners at a time,
// each (rect width − 0.5) from the rectangle's centre, the first at angle 0.
void drawPolygonWithRect(const gfx::Rect& rect, int edge, int offset, gfx::Context& context);
