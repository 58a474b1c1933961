#pragma once

#include <array>
#include <cstdint>

#include "platform/gfx/Color.h"

namespace gfx {

class Bitmap;

// `passes` box convolutions of boxWidth × boxWidth pixels over premultiplied
// ARGB, edges extended; an even width grows by one (boxes are centred). A
// width of 1 or fewer passes than 1 leave a copy.
Bitmap boxBlur(const Bitmap& source, int boxWidth, int passes);
// The same on raw 8-bit rows with `channels` (1 or 4) interleaved bytes per pixel.
void boxBlurInPlace(std::uint8_t* data, int width, int height, int stride, int channels, int boxWidth, int passes);

// A 4 × 5 matrix on straight colours: each output row is
// (r, g, b, a, 1) · row; results clamp to 0...1.
struct ColorMatrix {
    std::array<double, 20> m{1, 0, 0, 0, 0,  //
                             0, 1, 0, 0, 0,  //
                             0, 0, 1, 0, 0,  //
                             0, 0, 0, 1, 0};
    static ColorMatrix identity() { return {}; }
    // 0 grey, 1 unchanged, above 1 more vivid (Rec. 709 weights).
    static ColorMatrix saturation(double amount);
    Color apply(const Color& color) const;
};
Bitmap applyColorMatrix(const Bitmap& source, const ColorMatrix& matrix);

// Integer matrix on premultiplied bytes in memory order (blue, green, red,
// alpha): out[j] = clamp(sum over i of in[i] × matrix[i × 4 + j] / divisor),
// the division truncating toward zero. This is the fixed-point form blur
// pipelines state their saturation in.
void applyIntegerColorMatrix(Bitmap& bitmap, const std::array<std::int16_t, 16>& matrix, int divisor);

// The shape of `source` (its alpha) filled with `color`.
Bitmap tintedBitmap(const Bitmap& source, const Color& color);

} // namespace gfx
