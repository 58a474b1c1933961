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
// Plain index arithmetic rather than a clamping helper per sample: shadows
// blur on every text frame, and unoptimised (sanitizer) builds paid a call
// for each sample.
void blurLine(const std::uint8_t* in, std::uint8_t* out, int count, std::ptrdiff_t step, int channels, int radius) {
    const int width = 2 * radius + 1;
    const int half = width / 2;
    const int last = count - 1;
    for (int c = 0; c < channels; ++c) {
        const std::uint8_t* samples = in + c;
        std::uint8_t* written = out + c;
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += samples[std::ptrdiff_t(i < 0 ? 0 : i > last ? last : i) * step];
        for (int i = 0; i < count; ++i) {
            written[std::ptrdiff_t(i) * step] = static_cast<std::uint8_t>((sum + half) / width);
            const int entering = i + radius + 1 > last ? last : i + radius + 1;
            const int leaving = i - radius < 0 ? 0 : i - radius;
            sum += samples[std::ptrdiff_t(entering) * step] - samples[std::ptrdiff_t(leaving) * step];
        }
    }
}

// One box pass down every column at once: row by row over a copy of the rows
// taken before the pass, with a running sum per byte of a row (the same sums
// a pass down each column alone makes, read in memory order).
void blurColumns(std::uint8_t* data, const std::uint8_t* before, int rowBytes, int height, int stride, int radius,
                 std::vector<int>& sums) {
    const int width = 2 * radius + 1;
    const int half = width / 2;
    const int last = height - 1;
    sums.assign(std::size_t(rowBytes), 0);
    int* sum = sums.data();
    for (int i = -radius; i <= radius; ++i) {
        const std::uint8_t* row = before + std::ptrdiff_t(i < 0 ? 0 : i > last ? last : i) * stride;
        for (int k = 0; k < rowBytes; ++k) sum[k] += row[k];
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = data + std::ptrdiff_t(y) * stride;
        const std::uint8_t* entering = before + std::ptrdiff_t(y + radius + 1 > last ? last : y + radius + 1) * stride;
        const std::uint8_t* leaving = before + std::ptrdiff_t(y - radius < 0 ? 0 : y - radius) * stride;
        for (int k = 0; k < rowBytes; ++k) {
            out[k] = static_cast<std::uint8_t>((sum[k] + half) / width);
            sum[k] += entering[k] - leaving[k];
        }
    }
}

} // namespace

void boxBlurInPlace(std::uint8_t* data, int width, int height, int stride, int channels, int boxWidth, int passes) {
    if (!data || width <= 0 || height <= 0 || boxWidth <= 1 || passes <= 0) return;
    const int radius = boxWidth / 2;
    const int pixelBytes = channels;
    const int rowBytes = width * pixelBytes;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(rowBytes));
    std::vector<std::uint8_t> before(std::size_t(height) * std::size_t(stride));
    std::vector<int> sums;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = data + std::ptrdiff_t(y) * stride;
            std::memcpy(line.data(), row, std::size_t(rowBytes));
            blurLine(line.data(), row, width, pixelBytes, channels, radius);
        }
        // Each column reads the values the row passes left, not those it writes.
        std::memcpy(before.data(), data, before.size() - std::size_t(stride - rowBytes));
        blurColumns(data, before.data(), rowBytes, height, stride, radius, sums);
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
