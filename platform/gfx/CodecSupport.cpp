#include "platform/gfx/CodecSupport.h"

#include <cstring>
#include <string>

#include "platform/gfx/GraphicsError.h"

namespace gfx {

base::Result<void> checkImageDimensions(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0)
        return graphicsError(GraphicsErrorCode::DecodeFailed, "the image has no pixels");
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
        return graphicsError(GraphicsErrorCode::TooLarge,
                             "the image is too large: " + std::to_string(width) + "x" + std::to_string(height));
    return {};
}

void premultiplyRow(std::uint8_t* row, int width) {
    for (int x = 0; x < width; ++x, row += 4) {
        unsigned a = row[3];
        if (a == 255) continue;
        if (a == 0) {
            row[0] = row[1] = row[2] = 0;
            continue;
        }
        // Rounded (v * a) / 255 without a division.
        for (int c = 0; c < 3; ++c) {
            unsigned t = row[c] * a + 128;
            row[c] = static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
        }
    }
}

void unpremultiplyRow(const std::uint8_t* row, std::uint8_t* out, int width) {
    for (int x = 0; x < width; ++x, row += 4, out += 4) {
        unsigned a = row[3];
        out[3] = static_cast<std::uint8_t>(a);
        if (a == 0 || a == 255) {
            out[0] = a ? row[0] : 0, out[1] = a ? row[1] : 0, out[2] = a ? row[2] : 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            unsigned v = (row[c] * 255u + a / 2) / a;
            out[c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
        }
    }
}

std::optional<int> exifOrientationTag(std::span<const std::uint8_t> exif) {
    if (exif.size() >= 6 && std::memcmp(exif.data(), "Exif\0\0", 6) == 0) exif = exif.subspan(6);
    if (exif.size() < 8) return std::nullopt;
    bool little;
    if (exif[0] == 'I' && exif[1] == 'I')
        little = true;
    else if (exif[0] == 'M' && exif[1] == 'M')
        little = false;
    else
        return std::nullopt;
    auto read16 = [&](std::size_t at) -> std::optional<unsigned> {
        if (at + 2 > exif.size()) return std::nullopt;
        return little ? unsigned(exif[at]) | unsigned(exif[at + 1]) << 8 : unsigned(exif[at]) << 8 | exif[at + 1];
    };
    auto read32 = [&](std::size_t at) -> std::optional<std::uint32_t> {
        auto lo = read16(at), hi = read16(at + 2);
        if (!lo || !hi) return std::nullopt;
        return little ? (*hi << 16 | *lo) : (*lo << 16 | *hi);
    };
    auto magic = read16(2);
    auto ifd = read32(4);
    if (!magic || *magic != 42 || !ifd) return std::nullopt;
    auto count = read16(*ifd);
    if (!count) return std::nullopt;
    for (unsigned i = 0; i < *count; ++i) {
        std::size_t entry = std::size_t(*ifd) + 2 + std::size_t(i) * 12;
        auto tag = read16(entry);
        if (!tag) return std::nullopt;
        if (*tag != 0x0112) continue;
        auto type = read16(entry + 2);
        auto value = read16(entry + 8);
        if (!type || *type != 3 || !value || *value < 1 || *value > 8) return std::nullopt;
        return static_cast<int>(*value);
    }
    return std::nullopt;
}

} // namespace gfx
