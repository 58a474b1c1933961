#include "platform/media/capture/CaptureFilters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace media {

namespace {

inline Rgb captureRgbOf(std::uint32_t pixel) {
    return {static_cast<float>((pixel >> 16) & 0xFF) / 255.0f, static_cast<float>((pixel >> 8) & 0xFF) / 255.0f,
            static_cast<float>(pixel & 0xFF) / 255.0f};
}

inline std::uint32_t capturePixelOf(const Rgb& color) {
    auto channel = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return 0xFF000000u | (channel(color[0]) << 16) | (channel(color[1]) << 8) | channel(color[2]);
}

// Four floats handled as one, by the compiler's vector extension.
using CaptureLanes = float __attribute__((vector_size(16)));
constexpr int kCaptureLaneCount = 4;

inline CaptureLanes captureLoadLanes(const float* from) {
    CaptureLanes lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

inline void captureStoreLanes(float* to, CaptureLanes lanes) { std::memcpy(to, &lanes, sizeof lanes); }

inline const std::uint32_t* captureRow(const gfx::Bitmap& bitmap, int y) {
    return reinterpret_cast<const std::uint32_t*>(bitmap.data() + static_cast<std::ptrdiff_t>(y) * bitmap.stride());
}

inline std::uint32_t* captureRow(gfx::Bitmap& bitmap, int y) {
    return reinterpret_cast<std::uint32_t*>(bitmap.mutableData() + static_cast<std::ptrdiff_t>(y) * bitmap.stride());
}

} // namespace

bool isSkinColor(const Rgb& s) {
    const bool first = s[0] > 0.372549f && s[1] > 0.156863f && s[2] > 0.078431f && s[0] - s[1] > 0.058823f &&
                       s[0] - s[2] > 0.058823f;
    const bool second = s[0] > 0.784314f && s[1] > 0.823530f && s[2] > 0.666667f &&
                        std::fabs(s[0] - s[2]) <= 0.058823f && s[0] > s[2] && s[1] > s[2];
    return first || second;
}

Rgb beautyPixel(const Rgb& sharp, const Rgb& blurred, float excludeBlurSize) {
    const float h = excludeBlurSize != 0 ? 0.5f / excludeBlurSize : 0.0f;
    float p = 0;
    for (int c = 0; c < 3; ++c) {
        const float d = sharp[c] - blurred[c];
        p = std::max(p, std::min(d * d * h, 1.0f));
    }
    const float q = isSkinColor(sharp) ? std::min(0.5f + 255.0f * (p + p * p * p * p + p * p * p), 1.0f)
                                       : std::min(0.65f + 255.0f * p, 1.0f);
    Rgb out;
    for (int c = 0; c < 3; ++c) {
        const float x = sharp[c] * q + blurred[c] * (1 - q);
        const float y = std::min(2 * x - x * x, 1.0f);
        out[c] = std::min(0.81f * x + 0.19f * y, 1.0f);
    }
    return out;
}

gfx::Bitmap cropNormalized(const gfx::Bitmap& source, const gfx::Rect& region) {
    const int x0 = std::clamp(static_cast<int>(std::lround(region.origin.x * source.width())), 0, source.width());
    const int y0 = std::clamp(static_cast<int>(std::lround(region.origin.y * source.height())), 0, source.height());
    const int width = std::clamp(static_cast<int>(std::lround(region.size.width * source.width())), 0, source.width() - x0);
    const int height =
        std::clamp(static_cast<int>(std::lround(region.size.height * source.height())), 0, source.height() - y0);
    gfx::Bitmap out(width, height);
    for (int y = 0; y < height; ++y)
        std::memcpy(captureRow(out, y), captureRow(source, y0 + y) + x0, static_cast<std::size_t>(width) * 4);
    out.markDirty();
    return out;
}

void mirrorHorizontally(gfx::Bitmap& frame) {
    for (int y = 0; y < frame.height(); ++y) {
        auto* row = captureRow(frame, y);
        std::reverse(row, row + frame.width());
    }
    frame.markDirty();
}

GaussianBlur::GaussianBlur(double radiusInPixels, double texelSpacing) : radius_(std::max(0.0, radiusInPixels)) {
    const double sigma = std::max(radius_, 1e-3);
    const double spacing = texelSpacing > 0 ? texelSpacing : 1.0;
    const int reach = static_cast<int>(std::ceil(radius_));
    std::vector<double> folded(static_cast<std::size_t>(2 * reach + 1), 0.0);
    double total = 0;
    const int taps = static_cast<int>(std::floor(radius_ / spacing));
    // Each tap between two pixels is read by linear interpolation: its weight
    // goes to both neighbours.
    for (int k = -taps; k <= taps; ++k) {
        const double offset = k * spacing;
        const double weight = std::exp(-(offset * offset) / (2 * sigma * sigma));
        const double lower = std::floor(offset);
        const double fraction = offset - lower;
        const int at = static_cast<int>(lower) + reach;
        folded[static_cast<std::size_t>(at)] += weight * (1 - fraction);
        if (fraction > 0 && at + 1 < static_cast<int>(folded.size())) folded[static_cast<std::size_t>(at + 1)] += weight * fraction;
        total += weight;
    }
    weights_.reserve(folded.size());
    for (double w : folded) weights_.push_back(static_cast<float>(w / total));
}

// Both passes run four floats at a time: the vertical one over whole rows
// of interleaved channels, the horizontal one over each channel's own line.
gfx::Bitmap GaussianBlur::apply(const gfx::Bitmap& source) const {
    const int width = source.width(), height = source.height();
    gfx::Bitmap out(width, height);
    if (width <= 0 || height <= 0) return out;
    const int reach = static_cast<int>(weights_.size() / 2);
    const int taps = static_cast<int>(weights_.size());
    const auto lanes = [](int count) { return (count + kCaptureLaneCount - 1) / kCaptureLaneCount * kCaptureLaneCount; };

    const int rowFloats = lanes(width * 3);
    std::vector<float> pixels(static_cast<std::size_t>(rowFloats) * height, 0.0f);
    for (int y = 0; y < height; ++y) {
        const auto* row = captureRow(source, y);
        float* target = &pixels[static_cast<std::size_t>(y) * rowFloats];
        for (int x = 0; x < width; ++x) {
            target[x * 3] = static_cast<float>((row[x] >> 16) & 0xFF);
            target[x * 3 + 1] = static_cast<float>((row[x] >> 8) & 0xFF);
            target[x * 3 + 2] = static_cast<float>(row[x] & 0xFF);
        }
    }

    const int lineFloats = lanes(width + 2 * reach) + kCaptureLaneCount;
    std::vector<float> vertical(static_cast<std::size_t>(rowFloats));
    std::vector<float> lines(static_cast<std::size_t>(lineFloats) * 3);
    std::vector<float> blurred(static_cast<std::size_t>(lanes(width)) * 3);
    const int planeFloats = lanes(width);
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < rowFloats; i += kCaptureLaneCount) {
            CaptureLanes sum{};
            for (int k = 0; k < taps; ++k) {
                const int from = std::clamp(y + k - reach, 0, height - 1);
                sum += weights_[static_cast<std::size_t>(k)] *
                       captureLoadLanes(&pixels[static_cast<std::size_t>(from) * rowFloats + i]);
            }
            captureStoreLanes(&vertical[static_cast<std::size_t>(i)], sum);
        }
        for (int x = -reach; x < width + reach; ++x) {
            const float* in = &vertical[static_cast<std::size_t>(std::clamp(x, 0, width - 1)) * 3];
            for (int c = 0; c < 3; ++c) lines[static_cast<std::size_t>(c * lineFloats + x + reach)] = in[c];
        }
        for (int c = 0; c < 3; ++c) {
            const float* line = &lines[static_cast<std::size_t>(c * lineFloats)];
            float* plane = &blurred[static_cast<std::size_t>(c * planeFloats)];
            for (int x = 0; x < width; x += kCaptureLaneCount) {
                CaptureLanes sum{};
                for (int k = 0; k < taps; ++k) sum += weights_[static_cast<std::size_t>(k)] * captureLoadLanes(line + x + k);
                captureStoreLanes(plane + x, sum);
            }
        }
        auto* row = captureRow(out, y);
        const auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | (channel(blurred[static_cast<std::size_t>(x)]) << 16) |
                     (channel(blurred[static_cast<std::size_t>(planeFloats + x)]) << 8) |
                     channel(blurred[static_cast<std::size_t>(2 * planeFloats + x)]);
    }
    out.markDirty();
    return out;
}

namespace {

using CaptureMask = int __attribute__((vector_size(16)));

inline CaptureLanes captureMin(CaptureLanes a, CaptureLanes b) { return a < b ? a : b; }
inline CaptureLanes captureMax(CaptureLanes a, CaptureLanes b) { return a > b ? a : b; }

// Four pixels' channels, 0...1.
struct CapturePixels {
    CaptureLanes r, g, b;
};

inline CapturePixels captureLoadPixels(const std::uint32_t* from) {
    CapturePixels out;
    for (int i = 0; i < kCaptureLaneCount; ++i) {
        out.r[i] = static_cast<float>((from[i] >> 16) & 0xFF) / 255.0f;
        out.g[i] = static_cast<float>((from[i] >> 8) & 0xFF) / 255.0f;
        out.b[i] = static_cast<float>(from[i] & 0xFF) / 255.0f;
    }
    return out;
}

// beautyPixel on four pixels at once, operation for operation.
inline void captureBeautyLanes(const std::uint32_t* sharpRow, const std::uint32_t* blurredRow, std::uint32_t* outRow,
                               float h) {
    const CapturePixels s = captureLoadPixels(sharpRow);
    const CapturePixels bl = captureLoadPixels(blurredRow);
    const CaptureLanes one = {1, 1, 1, 1};
    auto detail = [&](CaptureLanes sharp, CaptureLanes blurred) {
        const CaptureLanes d = sharp - blurred;
        return captureMin(d * d * h, one);
    };
    const CaptureLanes p = captureMax(captureMax(captureMax(CaptureLanes{}, detail(s.r, bl.r)), detail(s.g, bl.g)),
                                      detail(s.b, bl.b));
    const CaptureMask first = (s.r > 0.372549f) & (s.g > 0.156863f) & (s.b > 0.078431f) &
                              (s.r - s.g > 0.058823f) & (s.r - s.b > 0.058823f);
    const CaptureLanes rb = s.r - s.b;
    const CaptureMask second = (s.r > 0.784314f) & (s.g > 0.823530f) & (s.b > 0.666667f) &
                               ((rb < 0 ? -rb : rb) <= 0.058823f) & (s.r > s.b) & (s.g > s.b);
    const CaptureLanes skinQ = captureMin(0.5f + 255.0f * (p + p * p * p * p + p * p * p), one);
    const CaptureLanes otherQ = captureMin(0.65f + 255.0f * p, one);
    const CaptureLanes q = (first | second) != 0 ? skinQ : otherQ;
    auto finish = [&](CaptureLanes sharp, CaptureLanes blurred) {
        const CaptureLanes x = sharp * q + blurred * (1 - q);
        const CaptureLanes y = captureMin(2 * x - x * x, one);
        const CaptureLanes v = captureMin(0.81f * x + 0.19f * y, one);
        return captureMin(captureMax(v, CaptureLanes{}), one) * 255.0f + 0.5f;
    };
    const CaptureLanes r = finish(s.r, bl.r), g = finish(s.g, bl.g), b = finish(s.b, bl.b);
    for (int i = 0; i < kCaptureLaneCount; ++i)
        outRow[i] = 0xFF000000u | (static_cast<std::uint32_t>(r[i]) << 16) | (static_cast<std::uint32_t>(g[i]) << 8) |
                    static_cast<std::uint32_t>(b[i]);
}

}  // namespace

gfx::Bitmap applyBeauty(const gfx::Bitmap& sharp, const gfx::Bitmap& blurred, float excludeBlurSize) {
    gfx::Bitmap out(sharp.width(), sharp.height());
    if (blurred.width() != sharp.width() || blurred.height() != sharp.height()) return out;
    const float h = excludeBlurSize != 0 ? 0.5f / excludeBlurSize : 0.0f;
    const int width = sharp.width();
    for (int y = 0; y < sharp.height(); ++y) {
        const auto* s = captureRow(sharp, y);
        const auto* b = captureRow(blurred, y);
        auto* o = captureRow(out, y);
        int x = 0;
        for (; x + kCaptureLaneCount <= width; x += kCaptureLaneCount) captureBeautyLanes(s + x, b + x, o + x, h);
        for (; x < width; ++x) o[x] = capturePixelOf(beautyPixel(captureRgbOf(s[x]), captureRgbOf(b[x]), excludeBlurSize));
    }
    out.markDirty();
    return out;
}

}  // namespace media
