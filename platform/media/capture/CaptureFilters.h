#pragma once
// The camera's filter chain on the CPU: mirroring, a normalised crop, a
// separable Gaussian blur and the beauty filter's per-pixel function.
// Frames are gfx::Bitmaps (32-bit ARGB, opaque camera pictures).

#include <array>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Rect.h"

namespace media {

using Rgb = std::array<float, 3>;

// Skin by the two colour rules of the beauty filter.
bool isSkinColor(const Rgb& color);
// One pixel of the beauty filter: `sharp` mixed with its blurred copy by
// local detail (skin smoothed up to half, other areas up to 35 %, edges
// kept), then brightened. `excludeBlurSize` divides the detail measure.
Rgb beautyPixel(const Rgb& sharp, const Rgb& blurred, float excludeBlurSize);

// The middle of a frame by a normalised region (x, y, width, height in 0..1).
gfx::Bitmap cropNormalized(const gfx::Bitmap& source, const gfx::Rect& region);
void mirrorHorizontally(gfx::Bitmap& frame);

// A Gaussian blur whose taps lie `texelSpacing` pixels apart out to the
// radius (sigma = radius), folded once into whole-pixel weights.
class GaussianBlur {
public:
    explicit GaussianBlur(double radiusInPixels, double texelSpacing = 0.55);
    double radiusInPixels() const { return radius_; }
    const std::vector<float>& weights() const { return weights_; }  // offsets -n..n
    gfx::Bitmap apply(const gfx::Bitmap& source) const;

private:
    double radius_;
    std::vector<float> weights_;
};

// The beauty filter over a frame and its blurred copy (same size).
gfx::Bitmap applyBeauty(const gfx::Bitmap& sharp, const gfx::Bitmap& blurred, float excludeBlurSize);

}  // namespace media
