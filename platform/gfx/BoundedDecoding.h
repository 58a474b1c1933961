#pragma once

// Decoding a stored picture no larger than it will be shown: the longer side
// is bounded by a pixel size, the aspect kept, never enlarged. JPEG pictures
// are scaled while they are decoded (libjpeg's DCT scaling), so a 12-megapixel
// photo never costs its full size in memory; the rest is a pixman filter.

#include <cstdint>
#include <span>

#include "platform/base/Result.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageDecoding.h"

namespace gfx {

struct BoundedDecode {
    ImageInfo info;  // the stored picture (its full pixel size)
    Bitmap bitmap;   // the decoded pixels, within the bound
};

// The size a w × h picture decodes to with its longer side bounded by
// `maxPixelSize` (rounded, at least one pixel a side).
Size boundedPixelSize(double width, double height, double maxPixelSize);

// The first frame of any supported format, bounded. Damaged or cut data is an error.
base::Result<BoundedDecode> decodeImageBounded(std::span<const std::uint8_t> data, double maxPixelSize);

// JPEG only: scaled in the decoder to at least the target, then filtered to it.
base::Result<BoundedDecode> decodeJpegBounded(std::span<const std::uint8_t> data, double maxPixelSize);

// A bilinear pixman resample of the whole bitmap to the given pixel size.
Bitmap scaleBitmap(const Bitmap& source, int width, int height);

} // namespace gfx
