#include "platform/gfx/GifFrameTable.h"

#include <cstring>
#include <optional>

#include "platform/gfx/CodecSupport.h"
#include "platform/gfx/GraphicsError.h"

namespace gfx {
namespace {

constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2c;
constexpr std::uint8_t kTrailer = 0x3b;
constexpr std::uint8_t kGraphicControlLabel = 0xf9;
constexpr std::uint8_t kApplicationLabel = 0xff;

unsigned littleEndian16(const std::uint8_t* bytes) { return unsigned(bytes[0]) | unsigned(bytes[1]) << 8; }

base::Error damaged(std::string_view what) { return graphicsError(GraphicsErrorCode::DecodeFailed, what); }

// Walks a chain of length-prefixed sub-blocks; nothing when the chain runs
// past the end of the data.
std::optional<std::size_t> skipSubBlocks(std::span<const std::uint8_t> data, std::size_t offset) {
    while (offset < data.size()) {
        std::size_t length = data[offset];
        if (length == 0) return offset + 1;
        offset += 1 + length;
    }
    return std::nullopt;
}

struct GraphicControl {
    GifDisposal disposal = GifDisposal::Unspecified;
    int transparentIndex = -1;
    int delayCentiseconds = 0;
};

GifDisposal disposalFrom(unsigned packed) {
    unsigned method = (packed >> 2) & 7;
    return method <= 3 ? static_cast<GifDisposal>(method) : GifDisposal::Unspecified;
}

// NETSCAPE2.0 (or ANIMEXTS1.0) application block: sub-block [1, count low, count high].
std::optional<unsigned> loopCountIn(std::span<const std::uint8_t> data, std::size_t offset) {
    if (offset + 12 > data.size() || data[offset] != 11) return std::nullopt;
    const auto* name = data.data() + offset + 1;
    if (std::memcmp(name, "NETSCAPE2.0", 11) != 0 && std::memcmp(name, "ANIMEXTS1.0", 11) != 0) return std::nullopt;
    std::size_t sub = offset + 12;
    if (sub + 4 > data.size() || data[sub] < 3 || data[sub + 1] != 1) return std::nullopt;
    return littleEndian16(data.data() + sub + 2);
}

} // namespace

bool GifFrameTable::coversCanvasOpaquely(std::size_t index) const {
    const GifFrameRecord& frame = frames[index];
    return frame.transparentIndex < 0 && frame.paletteSize > 0 && frame.left <= 0 && frame.top <= 0 &&
           frame.left + frame.width >= width && frame.top + frame.height >= height;
}

std::size_t GifFrameTable::keyFrameFor(std::size_t index) const {
    for (std::size_t k = index; k > 0; --k) {
        if (coversCanvasOpaquely(k)) return k;
        const GifFrameRecord& before = frames[k - 1];
        bool clearsCanvas = before.disposal == GifDisposal::Background && before.left <= 0 && before.top <= 0 &&
                            before.left + before.width >= width && before.top + before.height >= height;
        if (clearsCanvas) return k;
    }
    return 0;
}

base::Result<std::pair<int, int>> readGifScreenSize(std::span<const std::uint8_t> data) {
    if (data.size() < 13 || (std::memcmp(data.data(), "GIF87a", 6) != 0 && std::memcmp(data.data(), "GIF89a", 6) != 0))
        return damaged("cannot read the GIF header");
    return std::pair<int, int>(int(littleEndian16(data.data() + 6)), int(littleEndian16(data.data() + 8)));
}

base::Result<GifFrameTable> readGifFrameTable(std::span<const std::uint8_t> data) {
    auto screen = readGifScreenSize(data);
    if (!screen) return screen.error();
    GifFrameTable table;
    table.width = screen->first;
    table.height = screen->second;
    const unsigned screenFlags = data[10];
    std::size_t offset = 13;
    std::size_t globalPaletteOffset = 0;
    int globalPaletteSize = 0;
    if (screenFlags & 0x80) {
        globalPaletteSize = 2 << (screenFlags & 7);
        globalPaletteOffset = offset;
        offset += std::size_t(globalPaletteSize) * 3;
        if (offset > data.size()) return damaged("the GIF's colour table is cut short");
    }

    std::optional<unsigned> loopCount;
    GraphicControl control;
    bool truncated = false;
    while (offset < data.size() && !truncated) {
        const std::uint8_t introducer = data[offset++];
        if (introducer == kTrailer) break;
        if (introducer == kExtensionIntroducer) {
            if (offset >= data.size()) break;
            const std::uint8_t label = data[offset++];
            if (label == kGraphicControlLabel && offset + 5 <= data.size() && data[offset] >= 4) {
                control.disposal = disposalFrom(data[offset + 1]);
                control.delayCentiseconds = int(littleEndian16(data.data() + offset + 2));
                control.transparentIndex = (data[offset + 1] & 1) ? data[offset + 4] : -1;
            } else if (label == kApplicationLabel && !loopCount) {
                loopCount = loopCountIn(data, offset);
            }
            auto next = skipSubBlocks(data, offset);
            if (!next) break;
            offset = *next;
        } else if (introducer == kImageSeparator) {
            if (offset + 10 > data.size()) break;
            const std::uint8_t* descriptor = data.data() + offset;
            GifFrameRecord frame;
            frame.left = int(littleEndian16(descriptor));
            frame.top = int(littleEndian16(descriptor + 2));
            frame.width = int(littleEndian16(descriptor + 4));
            frame.height = int(littleEndian16(descriptor + 6));
            const unsigned flags = descriptor[8];
            frame.interlaced = (flags & 0x40) != 0;
            offset += 9;
            if (flags & 0x80) {
                frame.paletteSize = 2 << (flags & 7);
                frame.paletteOffset = offset;
                offset += std::size_t(frame.paletteSize) * 3;
            } else {
                frame.paletteSize = globalPaletteSize;
                frame.paletteOffset = globalPaletteOffset;
            }
            if (offset >= data.size()) break;
            frame.minimumCodeSize = data[offset++];
            frame.dataOffset = offset;
            auto next = skipSubBlocks(data, offset);
            if (!next) break;
            offset = *next;
            frame.disposal = control.disposal;
            frame.transparentIndex = control.transparentIndex;
            frame.delayCentiseconds = control.delayCentiseconds;
            control = {};
            table.frames.push_back(frame);
        } else {
            // Stray bytes where a block should start: what came before stands.
            truncated = true;
        }
    }
    if (table.frames.empty()) return damaged("damaged GIF data: no complete picture");
    table.loopCount = loopCount.value_or(0);
    if (table.width <= 0 || table.height <= 0) {
        // Some writers leave the screen size out; the first picture decides.
        table.width = table.frames[0].left + table.frames[0].width;
        table.height = table.frames[0].top + table.frames[0].height;
    }
    if (auto ok = checkImageDimensions(table.width, table.height); !ok) return ok.error();
    return table;
}

} // namespace gfx
