#include "platform/gfx/BoundedDecoding.h"

#include <algorithm>
#include <cmath>

#include <pixman.h>

#include "platform/gfx/GraphicsError.h"

namespace gfx {

Size boundedPixelSize(double width, double height, double maxPixelSize) {
    if (width <= 0 || height <= 0) return {0, 0};
    const double longer = std::max(width, height);
    const double factor = maxPixelSize > 0 && longer > maxPixelSize ? maxPixelSize / longer : 1.0;
    return {std::max(1.0, std::round(width * factor)), std::max(1.0, std::round(height * factor))};
}

Bitmap scaleBitmap(const Bitmap& source, int width, int height) {
    Bitmap result(width, height);
    if (result.isEmpty() || source.isEmpty()) return result;
    pixman_image_t* from = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, source.width(), source.height(),
        reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(source.data())), source.stride());
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height,
                                                  reinterpret_cast<std::uint32_t*>(result.mutableData()),
                                                  result.stride());
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(static_cast<double>(source.width()) / width),
                                pixman_double_to_fixed(static_cast<double>(source.height()) / height));
    pixman_image_set_transform(from, &transform);
    pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, width, height);
    pixman_image_unref(from);
    pixman_image_unref(to);
    result.markDirty();
    return result;
}

base::Result<BoundedDecode> decodeImageBounded(std::span<const std::uint8_t> data, double maxPixelSize) {
    if (sniffImageFormat(data) == ImageFormat::Jpeg) return decodeJpegBounded(data, maxPixelSize);
    auto decoded = decodeImage(data);
    if (!decoded) return decoded.error();
    if (decoded->frames.empty() || !decoded->frames.front().bitmap)
        return graphicsError(GraphicsErrorCode::DecodeFailed, "the picture has no frame");
    BoundedDecode bounded;
    bounded.info = decoded->info;
    const Bitmap& first = *decoded->frames.front().bitmap;
    const Size target = boundedPixelSize(first.width(), first.height(), maxPixelSize);
    const int targetWidth = static_cast<int>(target.width);
    const int targetHeight = static_cast<int>(target.height);
    bounded.bitmap = targetWidth == first.width() && targetHeight == first.height()
                         ? first.copy()
                         : scaleBitmap(first, targetWidth, targetHeight);
    return bounded;
}

} // namespace gfx
