#pragma once

// Shared pieces of the image codecs.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/base/Result.h"

namespace gfx {

class Bitmap;

// Beyond this many pixels a picture is refused before anything is allocated,
// so hostile headers cannot exhaust memory.
inline constexpr std::int64_t kMaxImagePixels = 64LL * 1024 * 1024;
inline constexpr int kMaxImageSide = 32768;

base::Result<void> checkImageDimensions(std::int64_t width, std::int64_t height);

// Straight BGRA (in memory order) to premultiplied ARGB32, in place.
void premultiplyRow(std::uint8_t* row, int width);
// Premultiplied ARGB32 rows to straight BGRA rows in `out` (width * 4 bytes each).
void unpremultiplyRow(const std::uint8_t* row, std::uint8_t* out, int width);

// The orientation tag (1...8) of an EXIF block, which may start with
// "Exif\0\0" or directly with the TIFF header; nothing when absent or damaged.
std::optional<int> exifOrientationTag(std::span<const std::uint8_t> exif);

} // namespace gfx
