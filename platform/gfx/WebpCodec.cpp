#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/CodecSupport.h"
#include "platform/gfx/GraphicsError.h"
#include "platform/gfx/ImageDecoding.h"

namespace gfx {
namespace {

base::Error webpError(std::string_view what) { return graphicsError(GraphicsErrorCode::DecodeFailed, what); }

struct DemuxDeleter {
    void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};
struct AnimDecoderDeleter {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

ImageOrientation orientationOf(WebPDemuxer* demuxer) {
    if (!(WebPDemuxGetI(demuxer, WEBP_FF_FORMAT_FLAGS) & EXIF_FLAG)) return ImageOrientation::Up;
    WebPChunkIterator chunk;
    ImageOrientation orientation = ImageOrientation::Up;
    if (WebPDemuxGetChunk(demuxer, "EXIF", 1, &chunk)) {
        if (auto tag = exifOrientationTag({chunk.chunk.bytes, chunk.chunk.size})) orientation = orientationFromExif(*tag);
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    return orientation;
}

base::Result<Bitmap> decodeStill(std::span<const std::uint8_t> data, int width, int height) {
    Bitmap bitmap(width, height);
    if (bitmap.isEmpty()) return graphicsError(GraphicsErrorCode::TooLarge, "no memory for the WebP pixels");
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return webpError("the WebP decoder cannot start");
    // Premultiplied BGRA: the drawing format, written straight into the bitmap.
    config.output.colorspace = MODE_bgrA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = bitmap.mutableData();
    config.output.u.RGBA.stride = bitmap.stride();
    config.output.u.RGBA.size = std::size_t(bitmap.stride()) * height;
    VP8StatusCode status = WebPDecode(data.data(), data.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) return webpError("damaged WebP data (status " + std::to_string(int(status)) + ")");
    bitmap.markDirty();
    return bitmap;
}

} // namespace

base::Result<ImageInfo> readWebpInfo(std::span<const std::uint8_t> data) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data.data(), data.size(), &features) != VP8_STATUS_OK)
        return webpError("cannot read the WebP header");
    if (auto ok = checkImageDimensions(features.width, features.height); !ok) return ok.error();
    ImageInfo info;
    info.format = ImageFormat::WebP;
    info.width = features.width;
    info.height = features.height;
    info.opaque = !features.has_alpha;
    WebPData whole{data.data(), data.size()};
    std::unique_ptr<WebPDemuxer, DemuxDeleter> demuxer(WebPDemux(&whole));
    if (demuxer) info.orientation = orientationOf(demuxer.get());
    return info;
}

base::Result<DecodedImage> decodeWebp(std::span<const std::uint8_t> data) {
    auto info = readWebpInfo(data);
    if (!info) return info.error();
    DecodedImage decoded;
    decoded.info = *info;
    WebPBitstreamFeatures features;
    WebPGetFeatures(data.data(), data.size(), &features);
    if (!features.has_animation) {
        auto bitmap = decodeStill(data, info->width, info->height);
        if (!bitmap) return bitmap.error();
        decoded.frames.push_back({std::make_shared<const Bitmap>(std::move(*bitmap)), 0});
        return decoded;
    }

    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return webpError("the WebP decoder cannot start");
    options.color_mode = MODE_bgrA;
    options.use_threads = 0;
    WebPData whole{data.data(), data.size()};
    std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter> decoder(WebPAnimDecoderNew(&whole, &options));
    if (!decoder) return webpError("damaged animated WebP data");
    WebPAnimInfo animation;
    if (!WebPAnimDecoderGetInfo(decoder.get(), &animation)) return webpError("damaged animated WebP data");
    if (auto ok = checkImageDimensions(animation.canvas_width, animation.canvas_height); !ok) return ok.error();
    if (std::int64_t(animation.canvas_width) * animation.canvas_height * animation.frame_count > 2 * kMaxImagePixels)
        return graphicsError(GraphicsErrorCode::TooLarge, "the WebP animation is too large");
    decoded.info.width = static_cast<int>(animation.canvas_width);
    decoded.info.height = static_cast<int>(animation.canvas_height);
    decoded.loopCount = animation.loop_count;
    int previousTimestamp = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
        std::uint8_t* canvas = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp))
            return webpError("damaged frame in animated WebP data");
        Bitmap bitmap(decoded.info.width, decoded.info.height);
        if (bitmap.isEmpty()) return graphicsError(GraphicsErrorCode::TooLarge, "no memory for the WebP frames");
        std::uint8_t* pixels = bitmap.mutableData();
        const std::size_t rowBytes = std::size_t(decoded.info.width) * 4;
        for (int y = 0; y < decoded.info.height; ++y)
            std::memcpy(pixels + std::ptrdiff_t(y) * bitmap.stride(), canvas + y * rowBytes, rowBytes);
        bitmap.markDirty();
        decoded.frames.push_back(
            {std::make_shared<const Bitmap>(std::move(bitmap)), (timestamp - previousTimestamp) / 1000.0});
        previousTimestamp = timestamp;
    }
    if (decoded.frames.empty()) return webpError("the animated WebP holds no frame");
    return decoded;
}

} // namespace gfx
