#include "platform/gfx/GifFrameRenderer.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/CodecSupport.h"

namespace gfx {
namespace {

constexpr int kMaxCodeSize = 12;
constexpr int kTableSize = 1 << kMaxCodeSize;
constexpr std::size_t kReadPadding = 8;

// Rows in the order an interlaced frame stores them: every 8th from 0, every
// 8th from 4, every 4th from 2, every 2nd from 1.
template <typename Visit>
void forEachStoredRow(int height, bool interlaced, Visit visit) {
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            if (!visit(y)) return;
        return;
    }
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            if (!visit(y)) return;
}

} // namespace

GifFrameRenderer::GifFrameRenderer() = default;

void GifFrameRenderer::loadPalette(std::span<const std::uint8_t> data, const GifFrameRecord& frame) {
    if (frame.paletteOffset == paletteOffset_ && frame.paletteSize == paletteSize_) return;
    paletteOffset_ = frame.paletteOffset;
    paletteSize_ = frame.paletteSize;
    palette_.fill(0);
    const std::uint8_t* rgb = data.data() + frame.paletteOffset;
    const int count = std::min(frame.paletteSize, 256);
    // GIF colours are opaque, so premultiplied and straight agree.
    for (int i = 0; i < count; ++i, rgb += 3)
        palette_[i] = 0xff000000u | std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
}

// LZW with codes written straight to their place in the output: each code's
// string length is known, so its bytes are laid down back to front while
// walking the prefix chain, with no stack in between.
std::size_t GifFrameRenderer::decompress(std::span<const std::uint8_t> data, const GifFrameRecord& frame,
                                         std::size_t pixelCount) {
    packed_.clear();
    for (std::size_t offset = frame.dataOffset; offset < data.size() && data[offset] != 0;) {
        std::size_t length = data[offset];
        std::size_t end = std::min(data.size(), offset + 1 + length);
        packed_.insert(packed_.end(), data.begin() + std::ptrdiff_t(offset + 1), data.begin() + std::ptrdiff_t(end));
        offset = end;
    }
    const std::uint64_t totalBits = std::uint64_t(packed_.size()) * 8;
    packed_.resize(packed_.size() + kReadPadding, 0);

    const int minimumCodeSize = frame.minimumCodeSize;
    if (minimumCodeSize < 1 || minimumCodeSize > 8) return 0;  // indices are bytes
    const int clearCode = 1 << minimumCodeSize;
    // The roots: an earlier frame with narrower codes may have used these slots.
    for (int i = 0; i < clearCode; ++i) {
        suffix_[i] = first_[i] = std::uint8_t(i);
        length_[i] = 1;
    }
    const int endCode = clearCode + 1;
    int codeSize = minimumCodeSize + 1;
    int nextCode = clearCode + 2;
    int previous = -1;
    std::uint64_t bitPosition = 0;
    std::uint8_t* out = indices_.data();
    std::size_t written = 0;
    const std::uint8_t* bytes = packed_.data();

    while (written < pixelCount && bitPosition + std::uint64_t(codeSize) <= totalBits) {
        std::uint64_t window;
        std::memcpy(&window, bytes + (bitPosition >> 3), sizeof window);
        const int code = int((window >> (bitPosition & 7)) & ((1u << codeSize) - 1));
        bitPosition += std::uint64_t(codeSize);

        if (code == clearCode) {
            codeSize = minimumCodeSize + 1;
            nextCode = clearCode + 2;
            previous = -1;
            continue;
        }
        if (code == endCode) break;
        if (previous < 0) {
            if (code >= clearCode) break;  // only a root may follow a clear code
            out[written++] = std::uint8_t(code);
            previous = code;
            continue;
        }
        if (code > nextCode || (code == nextCode && nextCode >= kTableSize)) break;
        if (nextCode < kTableSize) {
            // The new entry is the previous string plus the first byte of this
            // one; for the code not yet in the table that byte is the previous
            // string's own first byte.
            const int added = nextCode++;
            prefix_[added] = std::uint16_t(previous);
            suffix_[added] = code == added ? first_[previous] : first_[code];
            first_[added] = first_[previous];
            length_[added] = std::uint16_t(length_[previous] + 1);
            if (nextCode == (1 << codeSize) && codeSize < kMaxCodeSize) ++codeSize;
        }
        const std::size_t length = length_[code];
        int walk = code;
        if (written + length <= pixelCount) {
            std::uint8_t* target = out + written + length;
            while (walk >= clearCode) {
                *--target = suffix_[walk];
                walk = prefix_[walk];
            }
            *--target = std::uint8_t(walk);
            written += length;
        } else {
            // The last string overruns the frame: keep the part that fits.
            for (std::size_t position = written + length; position-- > written;) {
                if (position < pixelCount) out[position] = suffix_[walk];
                if (walk < clearCode) break;
                walk = prefix_[walk];
            }
            written = pixelCount;
        }
        previous = code;
    }
    return written;
}

void GifFrameRenderer::paint(std::span<const std::uint8_t> data, const GifFrameRecord& frame,
                             const GifCanvas& canvas) {
    const int x0 = std::max(0, frame.left), y0 = std::max(0, frame.top);
    const int x1 = std::min(canvas.width, frame.left + frame.width);
    const int y1 = std::min(canvas.height, frame.top + frame.height);
    if (x0 >= x1 || y0 >= y1 || frame.paletteSize == 0) return;
    const std::size_t pixelCount = std::size_t(frame.width) * std::size_t(frame.height);
    if (std::int64_t(pixelCount) > kMaxImagePixels) return;
    if (indices_.size() < pixelCount) indices_.resize(pixelCount);
    const std::size_t decoded = decompress(data, frame, pixelCount);
    loadPalette(data, frame);

    const std::uint32_t* palette = palette_.data();
    const int transparent = frame.transparentIndex;
    const int skip = x0 - frame.left;
    const int span = x1 - x0;
    std::size_t row = 0;
    forEachStoredRow(frame.height, frame.interlaced, [&](int frameY) {
        const std::size_t start = row++ * std::size_t(frame.width);
        if (start >= decoded) return false;
        const int y = frame.top + frameY;
        if (y < y0 || y >= y1) return true;
        const int count = int(std::min<std::size_t>(std::size_t(span), decoded - start > std::size_t(skip)
                                                                               ? decoded - start - std::size_t(skip)
                                                                               : 0));
        const std::uint8_t* source = indices_.data() + start + std::size_t(skip);
        std::uint32_t* target = canvas.pixels + std::ptrdiff_t(y) * canvas.stride + x0;
        if (transparent < 0) {
            for (int x = 0; x < count; ++x) target[x] = palette[source[x]];
        } else {
            for (int x = 0; x < count; ++x) {
                const std::uint8_t index = source[x];
                target[x] = index == transparent ? target[x] : palette[index];
            }
        }
        return true;
    });
}

void GifFrameRenderer::clearRect(const GifFrameRecord& frame, const GifCanvas& canvas) {
    const int x0 = std::max(0, frame.left), y0 = std::max(0, frame.top);
    const int x1 = std::min(canvas.width, frame.left + frame.width);
    const int y1 = std::min(canvas.height, frame.top + frame.height);
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y) std::fill_n(canvas.pixels + std::ptrdiff_t(y) * canvas.stride + x0, x1 - x0, 0u);
}

} // namespace gfx
