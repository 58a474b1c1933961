#include "platform/gfx/PlusDarker.h"

#include <algorithm>

#include <cairo.h>

namespace gfx {
namespace {

std::uint32_t inverted(std::uint32_t pixel) {
    const std::uint32_t a = pixel >> 24;
    // Premultiplied channels never exceed alpha; clamp anyway so that a stray
    // value cannot wrap.
    auto channel = [a](std::uint32_t c) { return a - std::min(a, c); };
    return (a << 24) | (channel((pixel >> 16) & 0xff) << 16) | (channel((pixel >> 8) & 0xff) << 8) |
           channel(pixel & 0xff);
}

} // namespace

void invertPremultipliedLight(cairo_surface_t* surface, int x, int y, int width, int height) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return;
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return;
    const int surfaceWidth = cairo_image_surface_get_width(surface);
    const int surfaceHeight = cairo_image_surface_get_height(surface);
    const int left = std::max(0, x), top = std::max(0, y);
    const int right = std::min(surfaceWidth, x + width), bottom = std::min(surfaceHeight, y + height);
    if (left >= right || top >= bottom) return;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (!data) return;
    for (int row = top; row < bottom; ++row) {
        auto* pixels = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
        for (int column = left; column < right; ++column) pixels[column] = inverted(pixels[column]);
    }
    cairo_surface_mark_dirty_rectangle(surface, left, top, right - left, bottom - top);
}

std::uint32_t plusDarkerPixel(std::uint32_t destination, std::uint32_t source) {
    const std::uint32_t d = inverted(destination), s = inverted(source);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t sum = std::min<std::uint32_t>(255, ((d >> shift) & 0xff) + ((s >> shift) & 0xff));
        out |= sum << shift;
    }
    return inverted(out);
}

} // namespace gfx
