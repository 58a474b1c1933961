#include "platform/gfx/GifFrameSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/GraphicsError.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/testing/ImageFixtures.h"

namespace gfx {
namespace {

using testing::GifTestFrame;

constexpr std::uint32_t kGifRed = 0xff0000, kGifGreen = 0x00ff00, kGifBlue = 0x0000ff, kGifWhite = 0xffffff;

std::uint32_t gifOpaque(std::uint32_t rgb) { return 0xff000000u | rgb; }

bool samePixels(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.data() + std::ptrdiff_t(y) * a.stride(), b.data() + std::ptrdiff_t(y) * b.stride(),
                        std::size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

std::shared_ptr<GifFrameSource> open(const std::vector<std::uint8_t>& gif) {
    auto source = GifFrameSource::create(gif);
    EXPECT_TRUE(source.ok()) << (source.ok() ? "" : source.error().description());
    return source.ok() ? *source : nullptr;
}

// Eight frames over a 6x6 canvas mixing every disposal, partial rectangles
// and transparency, so each frame depends on the ones before it.
std::vector<std::uint8_t> layeredGif() {
    std::vector<GifTestFrame> frames;
    auto square = [](int left, int top, int side, std::uint8_t index, int disposal, int transparent = -1) {
        GifTestFrame gifFrame{left, top, side, side, std::vector<std::uint8_t>(std::size_t(side) * side, index), 5,
                          disposal, transparent};
        if (transparent >= 0) gifFrame.indices[0] = std::uint8_t(transparent);  // one see-through corner
        return gifFrame;
    };
    frames.push_back(square(0, 0, 6, 0, DISPOSE_DO_NOT));
    frames.push_back(square(1, 1, 3, 1, DISPOSE_BACKGROUND));
    frames.push_back(square(2, 2, 3, 2, DISPOSE_PREVIOUS, 3));
    frames.push_back(square(3, 0, 3, 3, DISPOSAL_UNSPECIFIED, 2));
    frames.push_back(square(0, 3, 3, 1, DISPOSE_PREVIOUS));
    frames.push_back(square(4, 4, 4, 2, DISPOSE_BACKGROUND, 1));  // runs off the canvas
    frames.push_back(square(0, 0, 2, 3, DISPOSE_DO_NOT));
    frames.push_back(square(1, 2, 4, 0, DISPOSAL_UNSPECIFIED, 0));
    return testing::makeGif(6, 6, {kGifRed, kGifGreen, kGifBlue, kGifWhite}, frames, 3);
}

TEST(GifFrameSource, TableIsReadWithoutDecodingPixels) {
    auto source = open(layeredGif());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->width(), 6);
    EXPECT_EQ(source->height(), 6);
    EXPECT_EQ(source->frameCount(), 8u);
    EXPECT_EQ(source->loopCount(), 3u);
    EXPECT_DOUBLE_EQ(source->frameDuration(4), 0.05);
    EXPECT_DOUBLE_EQ(source->frameDuration(8), 0.0);
    EXPECT_EQ(source->composedFrameCount(), 0u);
    EXPECT_EQ(source->data().size(), layeredGif().size());
}

// The whole-file decoding is checked against hand-worked disposal tables
// elsewhere; frame by frame must agree with it whatever the order of requests.
TEST(GifFrameSource, FramesMatchWholeFileDecodingInAnyOrder) {
    const auto gif = layeredGif();
    auto whole = Image::fromData(gif);
    ASSERT_TRUE(whole.ok());
    ASSERT_EQ((*whole)->frameCount(), 8u);
    std::vector<std::size_t> forward(8), backward(8), shuffled(8);
    for (std::size_t i = 0; i < 8; ++i) forward[i] = i, backward[i] = 7 - i;
    shuffled = forward;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
    for (const auto& order : {forward, backward, shuffled}) {
        auto source = open(gif);
        ASSERT_TRUE(source);
        for (std::size_t index : order) {
            auto bitmap = source->frameAt(index);
            ASSERT_TRUE(bitmap.ok());
            EXPECT_TRUE(samePixels(*bitmap, *(*whole)->frame(index).bitmap)) << "frame " << index;
        }
        // Asking again for the frame on the canvas composes nothing.
        const std::size_t composed = source->composedFrameCount();
        ASSERT_TRUE(source->frameAt(order.back()).ok());
        EXPECT_EQ(source->composedFrameCount(), composed);
    }
}

TEST(GifFrameSource, JumpsReplayFromTheNearestIndependentFrame) {
    // Frames 0, 4 and 8 cover the canvas opaquely; the others are small patches.
    std::vector<GifTestFrame> frames;
    for (int i = 0; i < 10; ++i) {
        if (i % 4 == 0) frames.push_back(GifTestFrame{0, 0, 8, 8, std::vector<std::uint8_t>(64, std::uint8_t(i % 2))});
        else frames.push_back(GifTestFrame{i % 4, i % 4, 2, 2, std::vector<std::uint8_t>(4, 2)});
    }
    auto source = open(testing::makeGif(8, 8, {kGifRed, kGifGreen, kGifBlue, kGifWhite}, frames));
    ASSERT_TRUE(source);
    struct Step {
        std::size_t index;
        std::size_t composedAfter;  // running total
    };
    for (Step step : {Step{6, 3}, Step{7, 4}, Step{9, 6}, Step{2, 9}, Step{8, 10}, Step{3, 14}}) {
        ASSERT_TRUE(source->frameAt(step.index).ok());
        EXPECT_EQ(source->composedFrameCount(), step.composedAfter) << "frame " << step.index;
    }
    auto nine = source->frameAt(9);
    ASSERT_TRUE(nine.ok());
    EXPECT_EQ(nine->rawPixel(0, 0), gifOpaque(kGifRed));   // frame 8
    EXPECT_EQ(nine->rawPixel(1, 1), gifOpaque(kGifBlue));  // frame 9's patch
}

// Writes a GIF without compression by hand: 9-bit codes, each a palette
// index, with a clear code often enough that the code width never grows. It
// lets the tests describe interlacing and local colour tables byte by byte.
struct RawFrame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> rows;  // in file order
    std::vector<std::uint32_t> localPalette;  // 256 entries or none
    bool interlaced = false;
};

std::vector<std::uint8_t> rawGif(int width, int height, const std::vector<std::uint32_t>& globalPalette,
                                 const std::vector<RawFrame>& frames) {
    std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&](int value) { out.push_back(std::uint8_t(value)), out.push_back(std::uint8_t(value >> 8)); };
    auto putPalette = [&](const std::vector<std::uint32_t>& palette) {
        for (std::uint32_t rgb : palette) out.insert(out.end(), {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)});
    };
    put16(width), put16(height);
    out.insert(out.end(), {0xf7, 0, 0});  // 256-colour global table
    putPalette(globalPalette);
    for (const RawFrame& frame : frames) {
        out.push_back(0x2c);
        put16(frame.left), put16(frame.top), put16(frame.width), put16(frame.height);
        out.push_back(std::uint8_t((frame.localPalette.empty() ? 0 : 0x87) | (frame.interlaced ? 0x40 : 0)));
        putPalette(frame.localPalette);
        out.push_back(8);
        std::vector<std::uint8_t> stream;
        std::uint32_t bits = 0;
        int count = 0;
        auto code = [&](unsigned value) {
            bits |= value << count;
            for (count += 9; count >= 8; count -= 8, bits >>= 8) stream.push_back(std::uint8_t(bits));
        };
        for (std::size_t i = 0; i < frame.rows.size(); ++i) {
            if (i % 200 == 0) code(256);
            code(frame.rows[i]);
        }
        code(257);
        if (count > 0) stream.push_back(std::uint8_t(bits));
        for (std::size_t at = 0; at < stream.size(); at += 255) {
            std::size_t length = std::min<std::size_t>(255, stream.size() - at);
            out.push_back(std::uint8_t(length));
            out.insert(out.end(), stream.begin() + std::ptrdiff_t(at), stream.begin() + std::ptrdiff_t(at + length));
        }
        out.push_back(0);
    }
    out.push_back(0x3b);
    return out;
}

std::vector<std::uint32_t> palette256(std::uint32_t (*colour)(int)) {
    std::vector<std::uint32_t> palette(256);
    for (int i = 0; i < 256; ++i) palette[std::size_t(i)] = colour(i);
    return palette;
}

TEST(GifFrameSource, InterlacedRowsAndLocalColourTables) {
    // 4x10 frame, interlaced: file rows come in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    const int order[] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    RawFrame interlaced{0, 0, 4, 10, {}, {}, true};
    for (int shownRow : order) interlaced.rows.insert(interlaced.rows.end(), 4, std::uint8_t(shownRow));
    // A second frame with its own colours over the middle.
    RawFrame local{1, 2, 2, 3, std::vector<std::uint8_t>(6, 7), palette256([](int i) { return std::uint32_t(i) << 8; }), false};
    auto gif = rawGif(4, 10, palette256([](int i) { return std::uint32_t(i * 20) << 16; }), {interlaced, local});
    auto source = open(gif);
    ASSERT_TRUE(source);
    ASSERT_EQ(source->frameCount(), 2u);
    auto first = source->frameAt(0);
    ASSERT_TRUE(first.ok());
    for (int y = 0; y < 10; ++y) EXPECT_EQ(first->rawPixel(2, y), gifOpaque(std::uint32_t(y * 20) << 16)) << y;
    auto second = source->frameAt(1);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second->rawPixel(1, 2), gifOpaque(7u << 8));
    EXPECT_EQ(second->rawPixel(2, 4), gifOpaque(7u << 8));
    EXPECT_EQ(second->rawPixel(0, 2), gifOpaque(2u * 20 << 16));  // frame 0 shows around it

    auto whole = Image::fromData(gif);
    ASSERT_TRUE(whole.ok());
    EXPECT_TRUE(samePixels(*(*whole)->frame(0).bitmap, *first));
    EXPECT_TRUE(samePixels(*(*whole)->frame(1).bitmap, *second));
}

// Noise over 256 colours fills the code table and makes the encoder clear it
// many times; every pixel must come back.
TEST(GifFrameSource, LargeNoisyFrameDecodesExactly) {
    const int width = 301, height = 203;
    std::vector<std::uint32_t> palette = palette256([](int i) { return std::uint32_t(i) * 0x010305u & 0xffffffu; });
    std::mt19937 random(11);
    GifTestFrame gifFrame{0, 0, width, height, std::vector<std::uint8_t>(std::size_t(width) * height)};
    for (auto& index : gifFrame.indices) index = std::uint8_t(random() % 7 == 0 ? random() : random() % 5);
    auto source = open(testing::makeGif(width, height, palette, {gifFrame}));
    ASSERT_TRUE(source);
    auto bitmap = source->frameAt(0);
    ASSERT_TRUE(bitmap.ok());
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            wrong += bitmap->rawPixel(x, y) != gifOpaque(palette[gifFrame.indices[std::size_t(y) * width + std::size_t(x)]]);
    EXPECT_EQ(wrong, 0);
}

TEST(GifFrameSource, DamagedDataGivesErrorsOrWhatSurvives) {
    std::vector<GifTestFrame> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(GifTestFrame{0, 0, 16, 16, std::vector<std::uint8_t>(256, std::uint8_t(i))});
    const auto gif = testing::makeGif(16, 16, {kGifRed, kGifGreen, kGifBlue, kGifWhite}, frames);
    auto cut = [&](std::size_t keep) { return std::vector<std::uint8_t>(gif.begin(), gif.begin() + std::ptrdiff_t(keep)); };
    std::vector<std::uint8_t> scrambled = gif;
    for (std::size_t i = 40; i < scrambled.size(); i += 5) scrambled[i] ^= 0xa5;
    std::vector<std::uint8_t> zeroScreen = gif;
    zeroScreen[6] = zeroScreen[7] = zeroScreen[8] = zeroScreen[9] = 0;

    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        std::size_t frames;  // 0: refused
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"not a gif", {'G', 'I', 'F', '8', '7', 'b', 1, 0, 1, 0, 0, 0, 0}, 0},
        {"header only", cut(13), 0},
        {"cut in the last frame", cut(gif.size() - 8), 2},
        {"no trailer", cut(gif.size() - 1), 3},
        {"scrambled", scrambled, 99},  // any count, but no crash
        {"screen size left out", zeroScreen, 3},
    };
    for (const Case& c : cases) {
        auto source = GifFrameSource::create(c.data);
        if (c.frames == 0) {
            ASSERT_FALSE(source.ok()) << c.name;
            EXPECT_EQ(source.error().domain, kGraphicsErrorDomain) << c.name;
            continue;
        }
        if (c.frames == 99 && !source.ok()) continue;
        ASSERT_TRUE(source.ok()) << c.name;
        if (c.frames != 99) {
            EXPECT_EQ((*source)->frameCount(), c.frames) << c.name;
        }
        for (std::size_t i = (*source)->frameCount(); i-- > 0;) EXPECT_TRUE((*source)->frameAt(i).ok()) << c.name;
        EXPECT_FALSE((*source)->frameAt((*source)->frameCount()).ok()) << c.name;
    }
}

} // namespace
} // namespace gfx
