#pragma once

// The structure of a GIF file read without decoding any pixels: the logical
// screen, the loop count and, per frame, where its palette and compressed
// pixels lie in the bytes, with the control block that applies to it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/Result.h"

namespace gfx {

enum class GifDisposal : std::uint8_t {
    Unspecified = 0,
    Keep = 1,        // leave the frame on the canvas
    Background = 2,  // clear the frame's rectangle
    Previous = 3,    // restore the canvas as it was before the frame
};

struct GifFrameRecord {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    GifDisposal disposal = GifDisposal::Unspecified;
    int transparentIndex = -1;  // -1: none
    int delayCentiseconds = 0;
    std::size_t paletteOffset = 0;  // RGB triples in the file; none when paletteSize is 0
    int paletteSize = 0;
    int minimumCodeSize = 0;
    std::size_t dataOffset = 0;  // the first length byte of the compressed sub-blocks
};

struct GifFrameTable {
    int width = 0;   // the canvas every frame is composed on
    int height = 0;
    unsigned loopCount = 0;  // 0: without end
    std::vector<GifFrameRecord> frames;  // at least one

    // True when the frame paints every pixel of the canvas with an opaque colour,
    // so what lay under it does not matter.
    bool coversCanvasOpaquely(std::size_t index) const;
    // The earliest frame from which frame `index` can be rebuilt on a clear canvas.
    std::size_t keyFrameFor(std::size_t index) const;
};

// The 13-byte header only: the logical screen size.
base::Result<std::pair<int, int>> readGifScreenSize(std::span<const std::uint8_t> data);
// Every complete frame; a file cut short keeps the frames before the cut and
// fails only when not one frame is whole. The canvas size is checked.
base::Result<GifFrameTable> readGifFrameTable(std::span<const std::uint8_t> data);

} // namespace gfx
