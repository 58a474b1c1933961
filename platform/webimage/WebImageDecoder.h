#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "platform/base/Result.h"

namespace gfx {
class Image;
}

namespace webimage {

// What a downloaded picture may cost to decode; past any of them it is an
// error, so a small file that unpacks into gigabytes never gets decoded.
struct DecodeLimits {
    std::uint64_t maxBytes = 32ull << 20;
    std::int64_t maxFramePixels = 4096LL * 4096;
    std::int64_t maxFrames = 600;
    std::int64_t maxTotalPixels = 64LL * 1024 * 1024;  // every frame together
};

// Makes an image of animated GIF bytes (frames decoded on demand); returning
// null lets the library decode every frame itself.
using GifDecoderHook = std::function<std::shared_ptr<gfx::Image>(std::span<const std::uint8_t> bytes, double scale)>;
void setGifDecoderHook(GifDecoderHook hook);

// Decodes PNG, JPEG, GIF or WebP bytes within the limits, pixels in memory on
// return (animated GIF and WebP as animated images). Safe on any thread.
base::Result<std::shared_ptr<gfx::Image>> decodeWebImage(std::span<const std::uint8_t> bytes, double scale = 1,
                                                         const DecodeLimits& limits = {});

// 2 or 3 for an address whose file name ends in "@2x"/"@3x" (before the extension), else 1.
double scaleOfURL(std::string_view url);

} // namespace webimage
