#pragma once

// The decoders behind gfx::Image: every format turns into premultiplied ARGB32
// bitmaps (the drawing format), so a decoded image costs nothing more to draw.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/Result.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormat.h"
#include "platform/gfx/ImageOrientation.h"

namespace gfx {

struct ImageInfo {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0;   // stored pixels
    int height = 0;
    ImageOrientation orientation = ImageOrientation::Up;
    bool opaque = false;
};

struct DecodedImage {
    ImageInfo info;
    std::vector<Image::Frame> frames;  // at least one
    unsigned loopCount = 0;            // 0: without end
};

ImageFormat sniffImageFormat(std::span<const std::uint8_t> data);
// Headers only; no pixels are decoded.
base::Result<ImageInfo> readImageInfo(std::span<const std::uint8_t> data);
// Every frame, composed as shown.
base::Result<DecodedImage> decodeImage(std::span<const std::uint8_t> data);

// Per-format entry points (the data has been sniffed as that format).
base::Result<ImageInfo> readPngInfo(std::span<const std::uint8_t> data);
base::Result<DecodedImage> decodePng(std::span<const std::uint8_t> data);
base::Result<ImageInfo> readJpegInfo(std::span<const std::uint8_t> data);
base::Result<DecodedImage> decodeJpeg(std::span<const std::uint8_t> data);
base::Result<ImageInfo> readGifInfo(std::span<const std::uint8_t> data);
base::Result<DecodedImage> decodeGif(std::span<const std::uint8_t> data);
base::Result<ImageInfo> readWebpInfo(std::span<const std::uint8_t> data);
base::Result<DecodedImage> decodeWebp(std::span<const std::uint8_t> data);

// Encoders of one bitmap (premultiplied ARGB32 in, straight alpha out).
base::Result<std::vector<std::uint8_t>> encodePng(const Bitmap& bitmap);
// quality 0...1; alpha is dropped (composited over black as the format has none).
base::Result<std::vector<std::uint8_t>> encodeJpeg(const Bitmap& bitmap, double quality);

} // namespace gfx
