#include "platform/gfx/ImageDecoding.h"

#include <cstring>

#include "platform/gfx/GraphicsError.h"

namespace gfx {

std::string_view imageFormatName(ImageFormat format) {
    switch (format) {
    case ImageFormat::Png: return "PNG";
    case ImageFormat::Jpeg: return "JPEG";
    case ImageFormat::Gif: return "GIF";
    case ImageFormat::WebP: return "WebP";
    case ImageFormat::Unknown: break;
    }
    return "unknown";
}

ImageFormat sniffImageFormat(std::span<const std::uint8_t> data) {
    auto startsWith = [data](std::size_t offset, std::string_view magic) {
        return data.size() >= offset + magic.size() && std::memcmp(data.data() + offset, magic.data(), magic.size()) == 0;
    };
    if (startsWith(0, "\x89PNG\r\n\x1a\n")) return ImageFormat::Png;
    if (startsWith(0, "\xff\xd8\xff")) return ImageFormat::Jpeg;
    if (startsWith(0, "GIF87a") || startsWith(0, "GIF89a")) return ImageFormat::Gif;
    if (startsWith(0, "RIFF") && startsWith(8, "WEBP")) return ImageFormat::WebP;
    return ImageFormat::Unknown;
}

namespace {
base::Error unknownFormat() {
    return graphicsError(GraphicsErrorCode::UnknownFormat, "the data is not a PNG, JPEG, GIF or WebP image");
}
} // namespace

base::Result<ImageInfo> readImageInfo(std::span<const std::uint8_t> data) {
    switch (sniffImageFormat(data)) {
    case ImageFormat::Png: return readPngInfo(data);
    case ImageFormat::Jpeg: return readJpegInfo(data);
    case ImageFormat::Gif: return readGifInfo(data);
    case ImageFormat::WebP: return readWebpInfo(data);
    case ImageFormat::Unknown: break;
    }
    return unknownFormat();
}

base::Result<DecodedImage> decodeImage(std::span<const std::uint8_t> data) {
    switch (sniffImageFormat(data)) {
    case ImageFormat::Png: return decodePng(data);
    case ImageFormat::Jpeg: return decodeJpeg(data);
    case ImageFormat::Gif: return decodeGif(data);
    case ImageFormat::WebP: return decodeWebp(data);
    case ImageFormat::Unknown: break;
    }
    return unknownFormat();
}

ImageOrientation orientationFromExif(int exifOrientation) {
    switch (exifOrientation) {
    case 1: return ImageOrientation::Up;
    case 2: return ImageOrientation::UpMirrored;
    case 3: return ImageOrientation::Down;
    case 4: return ImageOrientation::DownMirrored;
    case 5: return ImageOrientation::LeftMirrored;
    case 6: return ImageOrientation::Right;
    case 7: return ImageOrientation::RightMirrored;
    case 8: return ImageOrientation::Left;
    default: return ImageOrientation::Up;
    }
}

} // namespace gfx
