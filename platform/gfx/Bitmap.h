#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/base/Result.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Size.h"

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// Pixels in memory: 32-bit premultiplied ARGB in native byte order, the layout
// Cairo draws into and SDL uploads as ARGB8888. Owns its pixels; moves, never copies
// implicitly (use copy()).
class Bitmap {
public:
    // A transparent bitmap; sizes below one pixel give an empty bitmap.
    Bitmap(int width, int height);
    // A canvas on pages of its own straight from the system: untouched until
    // drawn on, whatever the heap holds, and unmapped with it. For a large
    // canvas that may well stay empty; the heap serves any other better.
    // With `hugePages`, in huge pages where the system allows: for a large
    // picture written whole (a decoder fills every row), where first writes
    // a 4 KB page at a time would cost a fault per 1,024 pixels.
    static Bitmap withFreshPages(int width, int height, bool hugePages = false);
    // Pixels left as the heap had them, for a writer that sets every one (a
    // decoder, a converter): nothing is cleared first. `tailRoom` bytes past
    // the last row belong to the bitmap too, for writers that overshoot it.
    static Bitmap forOverwrite(int width, int height, std::size_t tailRoom = 0);
    Bitmap();
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    ~Bitmap();

    static base::Result<Bitmap> readPng(const std::filesystem::path& path);

    Bitmap copy() const;

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {static_cast<double>(width_), static_cast<double>(height_)}; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    // Bytes from one row to the next.
    int stride() const;

    // Raw premultiplied ARGB rows. Call markDirty() after writing to them directly.
    const std::uint8_t* data() const;
    std::uint8_t* mutableData();
    void markDirty();

    // The colour at a pixel (straight alpha); clear outside the bitmap.
    Color pixel(int x, int y) const;
    // Premultiplied 0xAARRGGBB at a pixel; 0 outside the bitmap.
    std::uint32_t rawPixel(int x, int y) const;
    void setPixel(int x, int y, const Color& color);
    void fill(const Color& color);

    base::Result<void> writePng(const std::filesystem::path& path) const;

    // For drawing code in the graphics layers.
    cairo_surface_t* cairoSurface() const { return surface_; }

private:
    explicit Bitmap(cairo_surface_t* adopted);

    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace gfx
