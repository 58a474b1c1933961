// Image bytes from anywhere (downloads, pasteboard, caches) through every
// decoder: header reading, full decoding and deferred decoding, and for GIFs
// the frame-by-frame source, played in order and then jumping back.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/GifFrameSource.h"
#include "platform/gfx/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    (void)gfx::Image::imageSizeWithoutDecoding(bytes);
    if (auto image = gfx::Image::fromData(bytes)) {
        for (const auto& frame : (*image)->frames()) (void)frame.bitmap->rawPixel(0, 0);
    }
    if (auto deferred = gfx::Image::fromDataDeferred(bytes)) (void)(*deferred)->bitmap().width();
    if (auto source = gfx::GifFrameSource::create(bytes)) {
        const std::size_t count = (*source)->frameCount();
        for (std::size_t i = 0; i < count && i < 16; ++i) (void)(*source)->frameAt(i);
        if (count > 1) (void)(*source)->frameAt(count / 2);
        (void)(*source)->frameAt(count);
    }
    return 0;
}
