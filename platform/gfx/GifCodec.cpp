#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/CodecSupport.h"
#include "platform/gfx/GifFrameRenderer.h"
#include "platform/gfx/GifFrameTable.h"
#include "platform/gfx/GraphicsError.h"
#include "platform/gfx/ImageDecoding.h"

namespace gfx {
namespace {

// What lies on the canvas before a frame is painted: an earlier frame's
// bitmap (none: a clear canvas) with possibly one rectangle of it cleared.
struct Backdrop {
    const Bitmap* bitmap = nullptr;
    const GifFrameRecord* cleared = nullptr;
};

GifCanvas canvasOf(Bitmap& bitmap) {
    return {reinterpret_cast<std::uint32_t*>(bitmap.mutableData()), bitmap.stride() / 4, bitmap.width(),
            bitmap.height()};
}

} // namespace

base::Result<ImageInfo> readGifInfo(std::span<const std::uint8_t> data) {
    auto screen = readGifScreenSize(data);
    if (!screen) return screen.error();
    if (auto ok = checkImageDimensions(screen->first, screen->second); !ok) return ok.error();
    ImageInfo info;
    info.format = ImageFormat::Gif;
    info.width = screen->first;
    info.height = screen->second;
    return info;
}

// Every frame in one pass, painted straight into its own bitmap on top of a
// copy of what the previous frames left, so no separate canvas is kept.
base::Result<DecodedImage> decodeGif(std::span<const std::uint8_t> data) {
    auto table = readGifFrameTable(data);
    if (!table) return table.error();
    const int width = table->width, height = table->height;
    if (std::int64_t(width) * height * std::int64_t(table->frames.size()) > 2 * kMaxImagePixels)
        return graphicsError(GraphicsErrorCode::TooLarge, "the GIF animation is too large");

    DecodedImage decoded;
    decoded.info.format = ImageFormat::Gif;
    decoded.info.width = width;
    decoded.info.height = height;
    decoded.loopCount = table->loopCount;
    decoded.frames.reserve(table->frames.size());

    GifFrameRenderer renderer;
    Backdrop backdrop;
    for (std::size_t i = 0; i < table->frames.size(); ++i) {
        const GifFrameRecord& frame = table->frames[i];
        auto bitmap = std::make_shared<Bitmap>(width, height);
        if (bitmap->isEmpty()) return graphicsError(GraphicsErrorCode::TooLarge, "no memory for the GIF frames");
        GifCanvas canvas = canvasOf(*bitmap);
        if (backdrop.bitmap && !table->coversCanvasOpaquely(i)) {
            const std::uint8_t* from = backdrop.bitmap->data();
            std::uint8_t* to = bitmap->mutableData();
            if (backdrop.bitmap->stride() == bitmap->stride())
                std::memcpy(to, from, std::size_t(bitmap->stride()) * std::size_t(height));
            else
                for (int y = 0; y < height; ++y)
                    std::memcpy(to + std::ptrdiff_t(y) * bitmap->stride(),
                                from + std::ptrdiff_t(y) * backdrop.bitmap->stride(), std::size_t(width) * 4);
            if (backdrop.cleared) GifFrameRenderer::clearRect(*backdrop.cleared, canvas);
        }
        renderer.paint(data, frame, canvas);
        bitmap->markDirty();

        // What this frame leaves for the next: itself, itself with its
        // rectangle cleared, or what lay under it.
        if (frame.disposal == GifDisposal::Background) backdrop = {bitmap.get(), &frame};
        else if (frame.disposal != GifDisposal::Previous) backdrop = {bitmap.get(), nullptr};
        decoded.frames.push_back({std::move(bitmap), frame.delayCentiseconds / 100.0});
    }
    return decoded;
}

} // namespace gfx
