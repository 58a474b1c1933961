#include "app/Tools/testing/TestGif.h"

#include <gif_lib.h>

#include <cmath>

namespace testing_gif {

namespace {

int appendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

GifByteType byte(double component) { return static_cast<GifByteType>(std::lround(component * 255)); }

} // namespace

std::vector<std::uint8_t> makeGif(int width, int height, const std::vector<Frame>& frames,
                                  std::optional<int> loopCount) {
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendBytes, &error);
    if (!gif) return {};
    std::vector<GifColorType> colors(256, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < frames.size() && i < 256; ++i)
        colors[i] = {byte(frames[i].color.red), byte(frames[i].color.green), byte(frames[i].color.blue)};
    ColorMapObject* map = GifMakeMapObject(256, colors.data());
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    if (ok && loopCount) {
        unsigned char loop[3] = {1, static_cast<unsigned char>(*loopCount & 0xff),
                                 static_cast<unsigned char>((*loopCount >> 8) & 0xff)};
        ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
             EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    for (std::size_t f = 0; ok && f < frames.size(); ++f) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = frames[f].delayHundredths;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
        std::fill(row.begin(), row.end(), static_cast<GifPixelType>(f));
        for (int y = 0; ok && y < height; ++y) ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK || !ok) return {};
    return out;
}

} // namespace testing_gif
