#include <png.h>

#include <cstring>
#include <memory>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/CodecSupport.h"
#include "platform/gfx/GraphicsError.h"
#include "platform/gfx/ImageDecoding.h"

namespace gfx {
namespace {

struct PngImage {
    png_image image;
    PngImage() {
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&image); }
};

base::Error pngError(const png_image& image, std::string_view what) {
    return graphicsError(GraphicsErrorCode::DecodeFailed, std::string(what) + ": " + image.message);
}

} // namespace

base::Result<ImageInfo> readPngInfo(std::span<const std::uint8_t> data) {
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, data.data(), data.size()))
        return pngError(png.image, "cannot read the PNG header");
    if (auto ok = checkImageDimensions(png.image.width, png.image.height); !ok) return ok.error();
    ImageInfo info;
    info.format = ImageFormat::Png;
    info.width = static_cast<int>(png.image.width);
    info.height = static_cast<int>(png.image.height);
    info.opaque = (png.image.format & PNG_FORMAT_FLAG_ALPHA) == 0;
    return info;
}

base::Result<DecodedImage> decodePng(std::span<const std::uint8_t> data) {
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, data.data(), data.size()))
        return pngError(png.image, "cannot read the PNG header");
    if (auto ok = checkImageDimensions(png.image.width, png.image.height); !ok) return ok.error();
    DecodedImage decoded;
    decoded.info.format = ImageFormat::Png;
    decoded.info.width = static_cast<int>(png.image.width);
    decoded.info.height = static_cast<int>(png.image.height);
    decoded.info.opaque = (png.image.format & PNG_FORMAT_FLAG_ALPHA) == 0;
    // BGRA in memory is ARGB32 on a little-endian machine; premultiplied afterwards.
    png.image.format = PNG_FORMAT_BGRA;
    Bitmap bitmap(decoded.info.width, decoded.info.height);
    if (bitmap.isEmpty()) return graphicsError(GraphicsErrorCode::TooLarge, "no memory for the PNG pixels");
    std::uint8_t* pixels = bitmap.mutableData();
    if (!png_image_finish_read(&png.image, nullptr, pixels, bitmap.stride(), nullptr))
        return pngError(png.image, "damaged PNG data");
    if (!decoded.info.opaque)
        for (int y = 0; y < bitmap.height(); ++y) premultiplyRow(pixels + std::ptrdiff_t(y) * bitmap.stride(), bitmap.width());
    bitmap.markDirty();
    decoded.frames.push_back({std::make_shared<const Bitmap>(std::move(bitmap)), 0});
    return decoded;
}

base::Result<std::vector<std::uint8_t>> encodePng(const Bitmap& bitmap) {
    if (bitmap.isEmpty()) return graphicsError(GraphicsErrorCode::EmptyBitmap, "cannot encode an empty bitmap");
    const int width = bitmap.width();
    std::vector<std::uint8_t> straight(std::size_t(width) * 4 * bitmap.height());
    const std::uint8_t* source = bitmap.data();
    for (int y = 0; y < bitmap.height(); ++y)
        unpremultiplyRow(source + std::ptrdiff_t(y) * bitmap.stride(), straight.data() + std::size_t(y) * width * 4, width);
    PngImage png;
    png.image.width = static_cast<png_uint_32>(width);
    png.image.height = static_cast<png_uint_32>(bitmap.height());
    png.image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(png.image, size, 0, straight.data(), 0, nullptr))
        return graphicsError(GraphicsErrorCode::EncodeFailed, std::string("cannot size the PNG: ") + png.image.message);
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, straight.data(), 0, nullptr))
        return graphicsError(GraphicsErrorCode::EncodeFailed, std::string("cannot write the PNG: ") + png.image.message);
    out.resize(size);
    return out;
}

} // namespace gfx
