#include "platform/gfx/Filters.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gfx/Bitmap.h"

namespace gfx {
namespace {

// One box pass along a line of `count` samples `step` bytes apart, reading
// `in` and writing `out`; running sums keep it linear in the line length.
void blurLine(const std::uint8_t* in, std::uint8_t* out, int count, std::ptrdiff_t step, int channels, int radius) {
    const int width = 2 * radius + 1;
    const int half = width / 2;
    for (int c = 0; c < channels; ++c) {
        auto at = [&](int i) { return in[std::ptrdiff_t(std::clamp(i, 0, count - 1)) * step + c]; };
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += at(i);
        for (int i = 0; i < count; ++i) {
            out[std::ptrdiff_t(i) * step + c] = static_cast<std::uint8_t>((sum + half) / width);
            sum += at(i + radius + 1) - at(i - radius);
        }
    }
}

} // namespace

void boxBlurInPlace(std::uint8_t* data, int width, int height, int stride, int channels, int boxWidth, int passes) {
    if (!data || width <= 0 || height <= 0 || boxWidth <= 1 || passes <= 0) return;
    const int radius = boxWidth / 2;
    const int pixelBytes = channels;
    std::vector<std::uint8_t> line(std::size_t(std::max(width, height)) * pixelBytes);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = data + std::ptrdiff_t(y) * stride;
            std::memcpy(line.data(), row, std::size_t(width) * pixelBytes);
            blurLine(line.data(), row, width, pixelBytes, channels, radius);
        }
        for (int x = 0; x < width; ++x) {
            std::uint8_t* column = data + std::ptrdiff_t(x) * pixelBytes;
            for (int y = 0; y < height; ++y)
                std::memcpy(line.data() + std::size_t(y) * pixelBytes, column + std::ptrdiff_t(y) * stride, pixelBytes);
            // Write back through the column; reads come from the saved copy.
            for (int c = 0; c < channels; ++c) {
                const int boxW = 2 * radius + 1;
                auto at = [&](int i) { return line[std::size_t(std::clamp(i, 0, height - 1)) * pixelBytes + c]; };
                int sum = 0;
                for (int i = -radius; i <= radius; ++i) sum += at(i);
                for (int y = 0; y < height; ++y) {
                    column[std::ptrdiff_t(y) * stride + c] = static_cast<std::uint8_t>((sum + boxW / 2) / boxW);
                    sum += at(y + radius + 1) - at(y - radius);
                }
            }
        }
    }
}

Bitmap boxBlur(const Bitmap& source, int boxWidth, int passes) {
    Bitmap result = source.copy();
    if (result.isEmpty()) return result;
    boxBlurInPlace(result.mutableData(), result.width(), result.height(), result.stride(), 4, boxWidth | 1, passes);
    result.markDirty();
    return result;
}

ColorMatrix ColorMatrix::saturation(double s) {
    const double r = 0.2126, g = 0.7152, b = 0.0722;
    ColorMatrix matrix;
    matrix.m = {r + (1 - r) * s, g - g * s,       b - b * s,       0, 0,  //
                r - r * s,       g + (1 - g) * s, b - b * s,       0, 0,  //
                r - r * s,       g - g * s,       b + (1 - b) * s, 0, 0,  //
                0,               0,               0,               1, 0};
    return matrix;
}

Color ColorMatrix::apply(const Color& c) const {
    auto row = [&](int i) {
        return std::clamp(m[i * 5] * c.red + m[i * 5 + 1] * c.green + m[i * 5 + 2] * c.blue + m[i * 5 + 3] * c.alpha +
                              m[i * 5 + 4],
                          0.0, 1.0);
    };
    return {row(0), row(1), row(2), row(3)};
}

Bitmap applyColorMatrix(const Bitmap& source, const ColorMatrix& matrix) {
    Bitmap result(source.width(), source.height());
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) result.setPixel(x, y, matrix.apply(source.pixel(x, y)));
    return result;
}

void applyIntegerColorMatrix(Bitmap& bitmap, const std::array<std::int16_t, 16>& matrix, int divisor) {
    if (bitmap.isEmpty() || divisor == 0) return;
    std::uint8_t* data = bitmap.mutableData();
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* p = data + std::ptrdiff_t(y) * bitmap.stride();
        for (int x = 0; x < bitmap.width(); ++x, p += 4) {
            int in[4] = {p[0], p[1], p[2], p[3]};
            for (int j = 0; j < 4; ++j) {
                int sum = 0;
                for (int i = 0; i < 4; ++i) sum += in[i] * matrix[i * 4 + j];
                p[j] = static_cast<std::uint8_t>(std::clamp(sum / divisor, 0, 255));
            }
        }
    }
    bitmap.markDirty();
}

Bitmap tintedBitmap(const Bitmap& source, const Color& color) {
    Bitmap result(source.width(), source.height());
    if (result.isEmpty()) return result;
    cairo_t* cr = cairo_create(result.cairoSurface());
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_mask_surface(cr, source.cairoSurface(), 0, 0);
    cairo_destroy(cr);
    return result;
}

} // namespace gfx
