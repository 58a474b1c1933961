#pragma once

// Plus-darker blending, which Cairo has no operator for. On premultiplied
// colour it is, per channel,
//     result = max(0, ra − ((da − d) + (sa − s))),  ra = min(1, da + sa),
// i.e. max(0, s + d − 1) for opaque colour. In the "missing light" form
// m = a − c it is plain saturating addition of m and of alpha, so it is
// drawn as: turn the destination into missing light, add the source's
// missing light with Cairo's ADD, turn the result back.

#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// Turns each premultiplied ARGB32 pixel of the rectangle (surface pixels,
// clamped to the surface) into its missing light: c → a − c, alpha kept.
// Applying it twice restores the pixels exactly.
void invertPremultipliedLight(cairo_surface_t* imageSurface, int x, int y, int width, int height);

// One pixel, premultiplied 8-bit ARGB (as Cairo stores it).
std::uint32_t plusDarkerPixel(std::uint32_t destination, std::uint32_t source);

} // namespace gfx
