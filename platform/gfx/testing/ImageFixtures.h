#pragma once

// Builders of small encoded pictures for tests and benchmarks: GIFs through
// giflib's encoder, WebP through libwebp's, JPEG with an EXIF orientation.
// Header-only so that only the programs that use it link the encoders.

#include <gif_lib.h>
#include <webp/encode.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace gfx::testing {

struct GifTestFrame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> indices;  // width * height palette indices
    int delayCentiseconds = 10;
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparentIndex = NO_TRANSPARENT_COLOR;
};

// 0xRRGGBB entries; the palette is padded to a power of two.
inline std::vector<std::uint8_t> makeGif(int width, int height, const std::vector<std::uint32_t>& palette,
                                         const std::vector<GifTestFrame>& frames,
                                         std::optional<unsigned> loopCount = std::nullopt) {
    std::vector<std::uint8_t> out;
    auto write = [](GifFileType* gif, const GifByteType* bytes, int length) {
        auto* sink = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
        sink->insert(sink->end(), bytes, bytes + length);
        return length;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&out, write, &error);
    if (!gif) return {};
    int colors = 2;
    while (colors < static_cast<int>(palette.size())) colors *= 2;
    ColorMapObject* map = GifMakeMapObject(colors, nullptr);
    for (int i = 0; i < colors; ++i) {
        std::uint32_t rgb = i < static_cast<int>(palette.size()) ? palette[i] : 0;
        map->Colors[i] = {GifByteType(rgb >> 16), GifByteType(rgb >> 8), GifByteType(rgb)};
    }
    // Record by record, so the encoder keeps no saved images that it would leak.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    for (std::size_t i = 0; ok && i < frames.size(); ++i) {
        const GifTestFrame& gifFrame = frames[i];
        if (i == 0 && loopCount) {
            const GifByteType loop[3] = {1, GifByteType(*loopCount & 0xff), GifByteType(*loopCount >> 8)};
            ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
                 EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
                 EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
        }
        GraphicsControlBlock control{gifFrame.disposal, false, gifFrame.delayCentiseconds, gifFrame.transparentIndex};
        GifByteType gcb[4];
        EGifGCBToExtension(&control, gcb);
        ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gcb) == GIF_OK &&
             EGifPutImageDesc(gif, gifFrame.left, gifFrame.top, gifFrame.width, gifFrame.height, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < gifFrame.height; ++y)
            ok = EGifPutLine(gif, const_cast<GifPixelType*>(gifFrame.indices.data()) + std::ptrdiff_t(y) * gifFrame.width,
                             gifFrame.width) == GIF_OK;
    }
    if (EGifCloseFile(gif, &error) != GIF_OK || !ok) return {};
    return out;
}

// A lossless WebP of straight BGRA pixels.
inline std::vector<std::uint8_t> makeWebp(const std::vector<std::uint8_t>& bgra, int width, int height,
                                          bool lossless = true) {
    std::uint8_t* output = nullptr;
    std::size_t size = lossless ? WebPEncodeLosslessBGRA(bgra.data(), width, height, width * 4, &output)
                                : WebPEncodeBGRA(bgra.data(), width, height, width * 4, 90, &output);
    std::vector<std::uint8_t> out(output, output + size);
    WebPFree(output);
    return out;
}

inline void putLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The bitstream chunk (VP8L or VP8 with header) inside a simple WebP file.
inline std::vector<std::uint8_t> webpBitstreamChunk(const std::vector<std::uint8_t>& simpleFile) {
    return std::vector<std::uint8_t>(simpleFile.begin() + 12, simpleFile.end());
}

struct WebpTestFrame {
    std::vector<std::uint8_t> simpleFile;  // from makeWebp
    int left = 0, top = 0, width = 0, height = 0;  // left and top even
    int durationMs = 100;
    bool blend = false;
    bool disposeToBackground = false;
};

// An animated WebP assembled chunk by chunk (VP8X, ANIM, ANMF...).
inline std::vector<std::uint8_t> makeAnimatedWebp(int width, int height, const std::vector<WebpTestFrame>& frames,
                                                  unsigned loopCount) {
    std::vector<std::uint8_t> body;
    auto chunk = [&body](const char* tag, const std::vector<std::uint8_t>& payload) {
        body.insert(body.end(), tag, tag + 4);
        putLE(body, static_cast<std::uint32_t>(payload.size()), 4);
        body.insert(body.end(), payload.begin(), payload.end());
        if (payload.size() % 2) body.push_back(0);
    };
    std::vector<std::uint8_t> vp8x;
    putLE(vp8x, 0x02 | 0x10, 4);  // animation, alpha
    putLE(vp8x, width - 1, 3);
    putLE(vp8x, height - 1, 3);
    chunk("VP8X", vp8x);
    std::vector<std::uint8_t> anim;
    putLE(anim, 0, 4);  // background colour
    putLE(anim, loopCount, 2);
    chunk("ANIM", anim);
    for (const WebpTestFrame& frame : frames) {
        std::vector<std::uint8_t> anmf;
        putLE(anmf, frame.left / 2, 3);
        putLE(anmf, frame.top / 2, 3);
        putLE(anmf, frame.width - 1, 3);
        putLE(anmf, frame.height - 1, 3);
        putLE(anmf, frame.durationMs, 3);
        anmf.push_back(static_cast<std::uint8_t>((frame.blend ? 0 : 0x02) | (frame.disposeToBackground ? 0x01 : 0)));
        auto bits = webpBitstreamChunk(frame.simpleFile);
        anmf.insert(anmf.end(), bits.begin(), bits.end());
        chunk("ANMF", anmf);
    }
    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
    putLE(file, static_cast<std::uint32_t>(body.size() + 4), 4);
    file.insert(file.end(), {'W', 'E', 'B', 'P'});
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Inserts an EXIF block with an orientation tag right after a JPEG's SOI marker.
inline std::vector<std::uint8_t> withExifOrientation(const std::vector<std::uint8_t>& jpeg, int orientation,
                                                     bool bigEndian = false) {
    std::vector<std::uint8_t> tiff;
    auto put16 = [&](unsigned v) {
        if (bigEndian) tiff.insert(tiff.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
        else tiff.insert(tiff.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
    };
    auto put32 = [&](std::uint32_t v) {
        if (bigEndian) { put16(v >> 16); put16(v & 0xffff); }
        else { put16(v & 0xffff); put16(v >> 16); }
    };
    tiff.insert(tiff.end(), bigEndian ? std::initializer_list<std::uint8_t>{'M', 'M'} : std::initializer_list<std::uint8_t>{'I', 'I'});
    put16(42);
    put32(8);
    put16(1);                // one entry
    put16(0x0112), put16(3), put32(1);
    put16(static_cast<unsigned>(orientation)), put16(0);
    put32(0);                // no next directory
    std::vector<std::uint8_t> segment = {0xff, 0xe1};
    std::size_t length = 2 + 6 + tiff.size();
    segment.push_back(static_cast<std::uint8_t>(length >> 8));
    segment.push_back(static_cast<std::uint8_t>(length));
    const char exif[6] = {'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), exif, exif + 6);
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

} // namespace gfx::testing
