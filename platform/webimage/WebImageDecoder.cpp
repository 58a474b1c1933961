#include "platform/webimage/WebImageDecoder.h"

#include <mutex>
#include <string>
#include <webp/demux.h>

#include "platform/gfx/GifFrameTable.h"
#include "platform/gfx/GraphicsError.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/webimage/WebImageError.h"

namespace webimage {
namespace {

std::mutex& gifHookMutex() {
    static std::mutex mutex;
    return mutex;
}

GifDecoderHook& gifHook() {
    static GifDecoderHook hook;
    return hook;
}

// Frames of the bytes without decoding any; nothing when unreadable.
std::optional<std::int64_t> frameCountOf(std::span<const std::uint8_t> bytes, gfx::ImageFormat format) {
    if (format == gfx::ImageFormat::Gif) {
        auto table = gfx::readGifFrameTable(bytes);
        if (!table) return std::nullopt;
        return static_cast<std::int64_t>(table->frames.size());
    }
    if (format == gfx::ImageFormat::WebP) {
        WebPData whole{bytes.data(), bytes.size()};
        WebPDemuxer* demuxer = WebPDemux(&whole);
        if (!demuxer) return std::nullopt;
        auto count = static_cast<std::int64_t>(WebPDemuxGetI(demuxer, WEBP_FF_FRAME_COUNT));
        WebPDemuxDelete(demuxer);
        return count;
    }
    return 1;
}

} // namespace

void setGifDecoderHook(GifDecoderHook hook) {
    std::lock_guard lock(gifHookMutex());
    gifHook() = std::move(hook);
}

base::Result<std::shared_ptr<gfx::Image>> decodeWebImage(std::span<const std::uint8_t> bytes, double scale,
                                                         const DecodeLimits& limits) {
    if (bytes.empty()) return webImageError(WebImageBadData, "the reply is empty");
    if (bytes.size() > limits.maxBytes) return webImageError(WebImageTooLarge, "the image file is too large");
    auto format = gfx::Image::formatOfData(bytes);
    if (format == gfx::ImageFormat::Unknown) return webImageError(WebImageBadData, "the data is no image");
    auto info = gfx::readImageInfo(bytes);
    if (!info) {
        bool tooLarge = info.error().domain == gfx::kGraphicsErrorDomain &&
                        info.error().code == static_cast<std::int64_t>(gfx::GraphicsErrorCode::TooLarge);
        return tooLarge ? webImageError(WebImageTooLarge, "the image has too many pixels")
                        : webImageError(WebImageBadData, "the image header is damaged");
    }
    if (info->width <= 0 || info->height <= 0) return webImageError(WebImageBadData, "the image is empty");
    auto framePixels = static_cast<std::int64_t>(info->width) * static_cast<std::int64_t>(info->height);
    if (framePixels > limits.maxFramePixels) return webImageError(WebImageTooLarge, "the image has too many pixels");
    auto frames = frameCountOf(bytes, format);
    if (!frames || *frames < 1) return webImageError(WebImageBadData, "the image's frames are damaged");
    if (*frames > limits.maxFrames || framePixels * *frames > limits.maxTotalPixels)
        return webImageError(WebImageTooLarge, "the animation is too large");

    if (format == gfx::ImageFormat::Gif && *frames > 1) {
        GifDecoderHook hook;
        {
            std::lock_guard lock(gifHookMutex());
            hook = gifHook();
        }
        if (hook) {
            if (auto image = hook(bytes, scale)) return image;
        }
    }
    auto image = gfx::Image::fromData(bytes, scale);
    if (!image) return webImageError(WebImageBadData, image.error().localizedDescription());
    auto decoded = (*image)->decodedCopy();
    if (!decoded || decoded->isEmpty()) return webImageError(WebImageBadData, "the image could not be decoded");
    return decoded;
}

double scaleOfURL(std::string_view url) {
    auto end = url.find_first_of("?#");
    std::string_view path = url.substr(0, end);
    auto slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    auto dot = name.rfind('.');
    std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
    if (stem.ends_with("@3x")) return 3;
    if (stem.ends_with("@2x")) return 2;
    return 1;
}

} // namespace webimage
