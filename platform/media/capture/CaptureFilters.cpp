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
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return 0xFF000000u | (channel(color[0]) << 16) | (channel(color[1]) << 8) | channel(color[2]);
}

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

gfx::Bitmap GaussianBlur::apply(const gfx::Bitmap& source) const {
    const int width = source.width(), height = source.height();
    const int reach = static_cast<int>(weights_.size() / 2);
    std::vector<float> horizontal(static_cast<std::size_t>(width) * height * 3);
    std::vector<float> line(static_cast<std::size_t>(width + 2 * reach) * 3);
    for (int y = 0; y < height; ++y) {
        const auto* row = captureRow(source, y);
        for (int x = -reach; x < width + reach; ++x) {
            const std::uint32_t p = row[std::clamp(x, 0, width - 1)];
            float* out = &line[static_cast<std::size_t>(x + reach) * 3];
            out[0] = static_cast<float>((p >> 16) & 0xFF);
            out[1] = static_cast<float>((p >> 8) & 0xFF);
            out[2] = static_cast<float>(p & 0xFF);
        }
        float* target = &horizontal[static_cast<std::size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0;
            const float* in = &line[static_cast<std::size_t>(x) * 3];
            for (std::size_t k = 0; k < weights_.size(); ++k) {
                r += weights_[k] * in[k * 3];
                g += weights_[k] * in[k * 3 + 1];
                b += weights_[k] * in[k * 3 + 2];
            }
            target[x * 3] = r;
            target[x * 3 + 1] = g;
            target[x * 3 + 2] = b;
        }
    }
    gfx::Bitmap out(width, height);
    std::vector<float> sums(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (std::size_t k = 0; k < weights_.size(); ++k) {
            const int from = std::clamp(y + static_cast<int>(k) - reach, 0, height - 1);
            const float* in = &horizontal[static_cast<std::size_t>(from) * width * 3];
            const float w = weights_[k];
            for (int i = 0; i < width * 3; ++i) sums[static_cast<std::size_t>(i)] += w * in[i];
        }
        auto* row = captureRow(out, y);
        for (int x = 0; x < width; ++x) {
            auto channel = [&](int c) {
                return static_cast<std::uint32_t>(std::clamp(std::lround(sums[static_cast<std::size_t>(x * 3 + c)]), 0L, 255L));
            };
            row[x] = 0xFF000000u | (channel(0) << 16) | (channel(1) << 8) | channel(2);
        }
    }
    out.markDirty();
    return out;
}

gfx::Bitmap applyBeauty(const gfx::Bitmap& sharp, const gfx::Bitmap& blurred, float excludeBlurSize) {
    gfx::Bitmap out(sharp.width(), sharp.height());
    if (blurred.width() != sharp.width() || blurred.height() != sharp.height()) return out;
    for (int y = 0; y < sharp.height(); ++y) {
        const auto* s = captureRow(sharp, y);
        const auto* b = captureRow(blurred, y);
        auto* o = captureRow(out, y);
        for (int x = 0; x < sharp.width(); ++x) o[x] = capturePixelOf(beautyPixel(captureRgbOf(s[x]), captureRgbOf(b[x]), excludeBlurSize));
    }
    out.markDirty();
    return out;
}

}  // namespace media
