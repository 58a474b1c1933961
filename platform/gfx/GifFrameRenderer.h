#pragma once

// Decompresses one GIF frame and paints it onto a premultiplied ARGB canvas.
// Keeps its tables and buffers between frames, so a run of frames allocates
// nothing after the first. One renderer per decoding thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gfx/GifFrameTable.h"

namespace gfx {

struct GifCanvas {
    std::uint32_t* pixels = nullptr;
    std::ptrdiff_t stride = 0;  // in pixels
    int width = 0;
    int height = 0;
};

class GifFrameRenderer {
public:
    GifFrameRenderer();

    // Paints the frame's opaque pixels; transparent ones leave the canvas as
    // it was. Damaged compressed data paints what decoded before the damage.
    void paint(std::span<const std::uint8_t> data, const GifFrameRecord& frame, const GifCanvas& canvas);

    // Clears the part of the frame's rectangle that lies on the canvas.
    static void clearRect(const GifFrameRecord& frame, const GifCanvas& canvas);

private:
    std::size_t decompress(std::span<const std::uint8_t> data, const GifFrameRecord& frame, std::size_t pixelCount);
    void loadPalette(std::span<const std::uint8_t> data, const GifFrameRecord& frame);

    std::vector<std::uint8_t> packed_;   // the sub-blocks joined, with padding for wide reads
    std::vector<std::uint8_t> indices_;  // one frame's palette indices in file order
    std::array<std::uint16_t, 4096> prefix_{};
    std::array<std::uint8_t, 4096> suffix_{};
    std::array<std::uint8_t, 4096> first_{};
    std::array<std::uint16_t, 4096> length_{};
    std::array<std::uint32_t, 256> palette_{};
    std::size_t paletteOffset_ = 0;
    int paletteSize_ = -1;
};

} // namespace gfx
