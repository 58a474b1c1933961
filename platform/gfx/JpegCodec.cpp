#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/BoundedDecoding.h"
#include "platform/gfx/CodecSupport.h"
#include "platform/gfx/GraphicsError.h"
#include "platform/gfx/ImageDecoding.h"

namespace gfx {
namespace {

// libjpeg reports fatal errors through a callback that must not return; we
// jump back to the caller. Everything that needs cleaning up lives in this
// heap-held struct, whose address does not change across the jump.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated;
};

void onFatalError(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    manager->base.format_message(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings about damaged data are tolerated, as viewers do; data that ends
// before the picture does is not.
void onMessage(j_common_ptr info, int level) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) manager->truncated = true;
}

struct JpegReader {
    jpeg_decompress_struct cinfo;
    JpegErrorManager error;
    Bitmap bitmap;
    bool created = false;
    ~JpegReader() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

ImageOrientation savedOrientation(const jpeg_decompress_struct& cinfo) {
    for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1) continue;
        if (auto tag = exifOrientationTag({marker->data, marker->data_length})) return orientationFromExif(*tag);
    }
    return ImageOrientation::Up;
}

base::Error jpegError(const JpegReader& reader) {
    return graphicsError(GraphicsErrorCode::DecodeFailed, std::string("damaged JPEG data: ") + reader.error.message);
}

// Reads the header into `reader`; false after a fatal error.
bool startReading(JpegReader& reader, std::span<const std::uint8_t> data) {
    reader.cinfo.err = jpeg_std_error(&reader.error.base);
    reader.error.base.error_exit = onFatalError;
    reader.error.base.emit_message = onMessage;
    reader.error.message[0] = 0;
    reader.error.truncated = false;
    if (setjmp(reader.error.jump)) return false;
    jpeg_create_decompress(&reader.cinfo);
    reader.created = true;
    jpeg_mem_src(&reader.cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_save_markers(&reader.cinfo, JPEG_APP0 + 1, 0xffff);
    jpeg_read_header(&reader.cinfo, TRUE);
    return true;
}

ImageInfo infoOf(const jpeg_decompress_struct& cinfo) {
    ImageInfo info;
    info.format = ImageFormat::Jpeg;
    info.width = static_cast<int>(cinfo.image_width);
    info.height = static_cast<int>(cinfo.image_height);
    info.orientation = savedOrientation(cinfo);
    info.opaque = true;
    return info;
}

bool readPixels(JpegReader& reader) {
    if (setjmp(reader.error.jump)) return false;
    jpeg_decompress_struct& cinfo = reader.cinfo;
    // Straight into the drawing format: B, G, R, 0xff per pixel.
    cinfo.out_color_space = JCS_EXT_BGRA;
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) cinfo.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&cinfo);
    std::uint8_t* pixels = reader.bitmap.mutableData();
    const int stride = reader.bitmap.stride();
    const bool cmyk = cinfo.out_color_space == JCS_CMYK;
    // Several rows a call: the decoder's per-call set-up is paid once per MCU row.
    constexpr unsigned kRowsPerRead = 16;
    JSAMPROW rows[kRowsPerRead];
    while (cinfo.output_scanline < cinfo.output_height) {
        const unsigned first = cinfo.output_scanline;
        const unsigned count = std::min(kRowsPerRead, cinfo.output_height - first);
        for (unsigned i = 0; i < count; ++i) rows[i] = pixels + std::ptrdiff_t(first + i) * stride;
        const unsigned read = jpeg_read_scanlines(&cinfo, rows, count);
        if (read == 0) break;  // the source ended early; the truncation warning says so
        if (!cmyk) continue;
        for (unsigned i = 0; i < read; ++i) {
            // Adobe files store inverted CMYK; convert in place to BGRA.
            std::uint8_t* p = rows[i];
            for (unsigned x = 0; x < cinfo.output_width; ++x, p += 4) {
                unsigned c = p[0], m = p[1], yy = p[2], k = p[3];
                std::uint8_t r = static_cast<std::uint8_t>(c * k / 255), g = static_cast<std::uint8_t>(m * k / 255),
                             b = static_cast<std::uint8_t>(yy * k / 255);
                p[0] = b, p[1] = g, p[2] = r, p[3] = 0xff;
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

} // namespace

base::Result<ImageInfo> readJpegInfo(std::span<const std::uint8_t> data) {
    auto reader = std::make_unique<JpegReader>();
    if (!startReading(*reader, data)) return jpegError(*reader);
    if (auto ok = checkImageDimensions(reader->cinfo.image_width, reader->cinfo.image_height); !ok) return ok.error();
    return infoOf(reader->cinfo);
}

base::Result<DecodedImage> decodeJpeg(std::span<const std::uint8_t> data) {
    auto reader = std::make_unique<JpegReader>();
    if (!startReading(*reader, data)) return jpegError(*reader);
    if (auto ok = checkImageDimensions(reader->cinfo.image_width, reader->cinfo.image_height); !ok) return ok.error();
    DecodedImage decoded;
    decoded.info = infoOf(reader->cinfo);
    // A picture of 32 MB or more is written whole on huge pages of its own.
    const bool large = std::size_t(decoded.info.width) * std::size_t(decoded.info.height) * 4 >= (std::size_t{32} << 20);
    reader->bitmap = large ? Bitmap::withFreshPages(decoded.info.width, decoded.info.height, true)
                           : Bitmap(decoded.info.width, decoded.info.height);
    if (reader->bitmap.isEmpty()) return graphicsError(GraphicsErrorCode::TooLarge, "no memory for the JPEG pixels");
    if (!readPixels(*reader)) return jpegError(*reader);
    if (reader->error.truncated) return graphicsError(GraphicsErrorCode::DecodeFailed, "the JPEG data is truncated");
    reader->bitmap.markDirty();
    decoded.frames.push_back({std::make_shared<const Bitmap>(std::move(reader->bitmap)), 0});
    return decoded;
}

base::Result<BoundedDecode> decodeJpegBounded(std::span<const std::uint8_t> data, double maxPixelSize) {
    auto reader = std::make_unique<JpegReader>();
    if (!startReading(*reader, data)) return jpegError(*reader);
    if (auto ok = checkImageDimensions(reader->cinfo.image_width, reader->cinfo.image_height); !ok) return ok.error();
    BoundedDecode decoded;
    decoded.info = infoOf(reader->cinfo);
    const Size target = boundedPixelSize(decoded.info.width, decoded.info.height, maxPixelSize);
    const int targetWidth = static_cast<int>(target.width);
    const int targetHeight = static_cast<int>(target.height);
    // The smallest DCT scale (n/8) that still covers the target: the decoder
    // skips the detail a larger picture would have thrown away.
    jpeg_decompress_struct& cinfo = reader->cinfo;
    cinfo.scale_denom = 8;
    cinfo.scale_num = 8;
    for (unsigned n = 1; n <= 8; ++n) {
        if (static_cast<double>(decoded.info.width) * n / 8 >= targetWidth &&
            static_cast<double>(decoded.info.height) * n / 8 >= targetHeight) {
            cinfo.scale_num = n;
            break;
        }
    }
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_calc_output_dimensions(&cinfo);
    reader->bitmap = Bitmap(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    if (reader->bitmap.isEmpty()) return graphicsError(GraphicsErrorCode::TooLarge, "no memory for the JPEG pixels");
    if (!readPixels(*reader)) return jpegError(*reader);
    if (reader->error.truncated) return graphicsError(GraphicsErrorCode::DecodeFailed, "the JPEG data is truncated");
    reader->bitmap.markDirty();
    if (reader->bitmap.width() == targetWidth && reader->bitmap.height() == targetHeight) {
        decoded.bitmap = std::move(reader->bitmap);
    } else {
        decoded.bitmap = scaleBitmap(reader->bitmap, targetWidth, targetHeight);
    }
    return decoded;
}

namespace {

struct JpegWriter {
    jpeg_compress_struct cinfo;
    JpegErrorManager error;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool created = false;
    ~JpegWriter() {
        if (created) jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
};

bool writeJpeg(JpegWriter& writer, const Bitmap& bitmap, int quality) {
    writer.cinfo.err = jpeg_std_error(&writer.error.base);
    writer.error.base.error_exit = onFatalError;
    writer.error.base.emit_message = onMessage;
    writer.error.truncated = false;
    if (setjmp(writer.error.jump)) return false;
    jpeg_create_compress(&writer.cinfo);
    writer.created = true;
    jpeg_mem_dest(&writer.cinfo, &writer.buffer, &writer.size);
    writer.cinfo.image_width = static_cast<JDIMENSION>(bitmap.width());
    writer.cinfo.image_height = static_cast<JDIMENSION>(bitmap.height());
    writer.cinfo.input_components = 4;
    // Premultiplied channels read as if over black, which is what a format
    // without alpha shows of a transparent picture.
    writer.cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&writer.cinfo);
    jpeg_set_quality(&writer.cinfo, quality, TRUE);
    jpeg_start_compress(&writer.cinfo, TRUE);
    const std::uint8_t* pixels = bitmap.data();
    while (writer.cinfo.next_scanline < writer.cinfo.image_height) {
        JSAMPROW row = const_cast<std::uint8_t*>(pixels + std::ptrdiff_t(writer.cinfo.next_scanline) * bitmap.stride());
        jpeg_write_scanlines(&writer.cinfo, &row, 1);
    }
    jpeg_finish_compress(&writer.cinfo);
    return true;
}

} // namespace

base::Result<std::vector<std::uint8_t>> encodeJpeg(const Bitmap& bitmap, double quality) {
    if (bitmap.isEmpty()) return graphicsError(GraphicsErrorCode::EmptyBitmap, "cannot encode an empty bitmap");
    int q = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    auto writer = std::make_unique<JpegWriter>();
    if (!writeJpeg(*writer, bitmap, std::max(q, 1)))
        return graphicsError(GraphicsErrorCode::EncodeFailed, std::string("cannot write the JPEG: ") + writer->error.message);
    return std::vector<std::uint8_t>(writer->buffer, writer->buffer + writer->size);
}

} // namespace gfx
