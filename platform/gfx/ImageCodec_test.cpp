#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/GraphicsError.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/gfx/testing/ImageFixtures.h"

namespace gfx {
namespace {

using testing::GifTestFrame;

constexpr std::uint32_t kCodecRed = 0xff0000, kCodecGreen = 0x00ff00, kCodecBlue = 0x0000ff, kCodecWhite = 0xffffff;

Bitmap gradientBitmap(int width, int height, bool withAlpha) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.setPixel(x, y, Color(x / double(width), y / double(height), 0.5, withAlpha ? (x + 1.0) / width : 1));
    return bitmap;
}

std::uint32_t codecOpaque(std::uint32_t rgb) { return 0xff000000u | rgb; }

TEST(ImageCodec, PngRoundTripKeepsPremultipliedPixels) {
    Bitmap source = gradientBitmap(16, 8, true);
    auto encoded = encodePng(source);
    ASSERT_TRUE(encoded.ok()) << encoded.error().description();
    EXPECT_EQ(Image::formatOfData(*encoded), ImageFormat::Png);
    auto image = Image::fromData(*encoded);
    ASSERT_TRUE(image.ok()) << image.error().description();
    EXPECT_EQ((*image)->pixelSize(), Size(16, 8));
    EXPECT_FALSE((*image)->isOpaque());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            Color expected = source.pixel(x, y), actual = (*image)->bitmap().pixel(x, y);
            // Straight alpha survives within the rounding of low-alpha pixels.
            EXPECT_NEAR(actual.alpha, expected.alpha, 1.0 / 255);
            EXPECT_NEAR(actual.red * actual.alpha, expected.red * expected.alpha, 2.0 / 255) << x << "," << y;
        }
}

TEST(ImageCodec, JpegRoundTripIsCloseAndOpaque) {
    Bitmap source(32, 32);
    source.fill(Color::fromRgb(0x3366cc));
    auto encoded = encodeJpeg(source, 0.92);
    ASSERT_TRUE(encoded.ok());
    auto image = Image::fromData(*encoded);
    ASSERT_TRUE(image.ok()) << image.error().description();
    EXPECT_TRUE((*image)->isOpaque());
    EXPECT_EQ((*image)->sourceFormat(), ImageFormat::Jpeg);
    EXPECT_TRUE((*image)->bitmap().pixel(10, 20).isClose(Color::fromRgb(0x3366cc), 4.0 / 255));
}

TEST(ImageCodec, JpegQualityChangesSize) {
    std::mt19937 random(7);
    Bitmap noisy(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) noisy.setPixel(x, y, Color::fromRgb(random() & 0xffffff));
    auto low = encodeJpeg(noisy, 0.2), high = encodeJpeg(noisy, 0.95);
    ASSERT_TRUE(low.ok() && high.ok());
    EXPECT_LT(low->size(), high->size());
}

TEST(ImageCodec, JpegExifOrientationIsReadAndSwapsTheSize) {
    Bitmap source(40, 20);
    source.fill(Color::whiteColor());
    auto plain = encodeJpeg(source, 0.9);
    ASSERT_TRUE(plain.ok());
    struct Case {
        int exif;
        ImageOrientation orientation;
        bool bigEndian;
    };
    for (Case c : {Case{1, ImageOrientation::Up, false}, Case{3, ImageOrientation::Down, true},
                   Case{6, ImageOrientation::Right, false}, Case{8, ImageOrientation::Left, true},
                   Case{2, ImageOrientation::UpMirrored, false}, Case{4, ImageOrientation::DownMirrored, false},
                   Case{5, ImageOrientation::LeftMirrored, true}, Case{7, ImageOrientation::RightMirrored, false}}) {
        auto tagged = testing::withExifOrientation(*plain, c.exif, c.bigEndian);
        auto image = Image::fromData(tagged);
        ASSERT_TRUE(image.ok()) << image.error().description();
        EXPECT_EQ((*image)->orientation(), c.orientation) << c.exif;
        EXPECT_EQ((*image)->pixelSize(), Size(40, 20));
        Size shown = orientationSwapsAxes(c.orientation) ? Size(20, 40) : Size(40, 20);
        EXPECT_EQ((*image)->size(), shown) << c.exif;
        EXPECT_EQ(Image::imageSizeWithoutDecoding(tagged), shown) << c.exif;
    }
}

TEST(ImageCodec, SizeWithoutDecodingReadsEveryFormat) {
    Bitmap source = gradientBitmap(7, 5, true);
    auto png = encodePng(source);
    auto jpeg = encodeJpeg(source, 0.8);
    std::vector<std::uint8_t> bgra(7 * 5 * 4, 0x80);
    auto webp = testing::makeWebp(bgra, 7, 5);
    auto gif = testing::makeGif(7, 5, {kCodecRed, kCodecGreen}, {GifTestFrame{0, 0, 7, 5, std::vector<std::uint8_t>(35, 1)}});
    for (const auto& data : {*png, *jpeg, webp, gif}) EXPECT_EQ(Image::imageSizeWithoutDecoding(data), Size(7, 5));
    const std::uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(Image::imageSizeWithoutDecoding(junk), std::nullopt);
}

TEST(ImageCodec, WebpStillRoundTrip) {
    std::vector<std::uint8_t> bgra;
    for (int i = 0; i < 4 * 4; ++i) bgra.insert(bgra.end(), {0x00, 0x00, 0xff, static_cast<std::uint8_t>(i < 8 ? 0xff : 0x80)});
    auto webp = testing::makeWebp(bgra, 4, 4);
    auto image = Image::fromData(webp);
    ASSERT_TRUE(image.ok()) << image.error().description();
    EXPECT_EQ((*image)->sourceFormat(), ImageFormat::WebP);
    EXPECT_EQ((*image)->bitmap().rawPixel(0, 0), 0xffff0000u);
    // Half-transparent red, premultiplied.
    EXPECT_EQ((*image)->bitmap().rawPixel(0, 3), 0x80800000u);
}

TEST(ImageCodec, AnimatedWebpFramesDurationsAndLoopCount) {
    auto solid = [](std::uint32_t rgb, int w, int h) {
        std::vector<std::uint8_t> bgra;
        for (int i = 0; i < w * h; ++i)
            bgra.insert(bgra.end(), {std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16), 0xff});
        return testing::makeWebp(bgra, w, h);
    };
    auto file = testing::makeAnimatedWebp(8, 8,
                                          {{solid(kCodecRed, 8, 8), 0, 0, 8, 8, 70},
                                           {solid(kCodecBlue, 4, 4), 4, 4, 4, 4, 120},
                                           {solid(kCodecGreen, 2, 2), 0, 0, 2, 2, 40}},
                                          3);
    auto image = Image::fromData(file);
    ASSERT_TRUE(image.ok()) << image.error().description();
    ASSERT_EQ((*image)->frameCount(), 3u);
    EXPECT_EQ((*image)->loopCount(), 3u);
    EXPECT_DOUBLE_EQ((*image)->frame(0).duration, 0.07);
    EXPECT_DOUBLE_EQ((*image)->frame(1).duration, 0.12);
    EXPECT_DOUBLE_EQ((*image)->frame(2).duration, 0.04);
    const Bitmap& second = *(*image)->frame(1).bitmap;
    EXPECT_EQ(second.rawPixel(1, 1), codecOpaque(kCodecRed));  // kept from frame 0
    EXPECT_EQ(second.rawPixel(6, 6), codecOpaque(kCodecBlue));
    const Bitmap& third = *(*image)->frame(2).bitmap;
    EXPECT_EQ(third.rawPixel(0, 0), codecOpaque(kCodecGreen));
    EXPECT_EQ(third.rawPixel(6, 6), codecOpaque(kCodecBlue));
}

TEST(ImageCodec, GifFramesDelaysAndLoopCount) {
    std::vector<std::uint8_t> allRed(16, 0), allGreen(16, 1);
    auto gif = testing::makeGif(4, 4, {kCodecRed, kCodecGreen},
                                {GifTestFrame{0, 0, 4, 4, allRed, 0}, GifTestFrame{0, 0, 4, 4, allGreen, 2},
                                 GifTestFrame{0, 0, 4, 4, allRed, 35}},
                                2);
    ASSERT_FALSE(gif.empty());
    auto image = Image::fromData(gif, 2);
    ASSERT_TRUE(image.ok()) << image.error().description();
    EXPECT_TRUE((*image)->isAnimated());
    ASSERT_EQ((*image)->frameCount(), 3u);
    EXPECT_EQ((*image)->loopCount(), 2u);
    EXPECT_EQ((*image)->size(), Size(2, 2));
    // Delays as written, in seconds; the players decide how to treat tiny ones.
    EXPECT_DOUBLE_EQ((*image)->frame(0).duration, 0.0);
    EXPECT_DOUBLE_EQ((*image)->frame(1).duration, 0.02);
    EXPECT_DOUBLE_EQ((*image)->frame(2).duration, 0.35);
    EXPECT_EQ((*image)->frame(1).bitmap->rawPixel(3, 3), codecOpaque(kCodecGreen));
}

TEST(ImageCodec, GifWithoutLoopExtensionHasLoopCountZero) {
    auto gif = testing::makeGif(2, 2, {kCodecRed, kCodecGreen},
                                {GifTestFrame{0, 0, 2, 2, {0, 0, 0, 0}}, GifTestFrame{0, 0, 2, 2, {1, 1, 1, 1}}});
    auto image = Image::fromData(gif);
    ASSERT_TRUE(image.ok());
    EXPECT_EQ((*image)->loopCount(), 0u);
    EXPECT_EQ((*image)->frameCount(), 2u);
}

// A 4x4 canvas: frame 0 fills it red; frame 1 paints a 2x2 green square at
// (1,1) with the disposal under test; frame 2 paints blue at (0,0) only,
// with index 3 transparent elsewhere, so what frame 1 left behind shows.
TEST(ImageCodec, GifDisposalMethodsComposeLikeViewers) {
    struct Case {
        int disposal;
        std::uint32_t expectedAtCentre;  // pixel (1,1) in frame 2, premultiplied ARGB
    };
    const std::uint32_t red = codecOpaque(kCodecRed), green = codecOpaque(kCodecGreen);
    for (Case c : {Case{DISPOSAL_UNSPECIFIED, green}, Case{DISPOSE_DO_NOT, green}, Case{DISPOSE_BACKGROUND, 0},
                   Case{DISPOSE_PREVIOUS, red}}) {
        std::vector<std::uint8_t> third(16, 3);
        third[0] = 2;
        auto gif = testing::makeGif(4, 4, {kCodecRed, kCodecGreen, kCodecBlue, kCodecWhite},
                                    {GifTestFrame{0, 0, 4, 4, std::vector<std::uint8_t>(16, 0)},
                                     GifTestFrame{1, 1, 2, 2, std::vector<std::uint8_t>(4, 1), 10, c.disposal},
                                     GifTestFrame{0, 0, 4, 4, third, 10, DISPOSAL_UNSPECIFIED, 3}});
        auto image = Image::fromData(gif);
        ASSERT_TRUE(image.ok()) << image.error().description();
        ASSERT_EQ((*image)->frameCount(), 3u);
        const Bitmap& second = *(*image)->frame(1).bitmap;
        EXPECT_EQ(second.rawPixel(1, 1), green);
        EXPECT_EQ(second.rawPixel(0, 0), red);
        const Bitmap& last = *(*image)->frame(2).bitmap;
        EXPECT_EQ(last.rawPixel(0, 0), codecOpaque(kCodecBlue)) << c.disposal;
        EXPECT_EQ(last.rawPixel(1, 1), c.expectedAtCentre) << c.disposal;
        EXPECT_EQ(last.rawPixel(2, 2), c.expectedAtCentre) << c.disposal;
        EXPECT_EQ(last.rawPixel(3, 3), red) << c.disposal;
    }
}

TEST(ImageCodec, GifFrameOutsideTheCanvasIsClipped) {
    auto gif = testing::makeGif(2, 2, {kCodecRed, kCodecGreen},
                                {GifTestFrame{0, 0, 2, 2, {0, 0, 0, 0}}, GifTestFrame{1, 1, 3, 3, std::vector<std::uint8_t>(9, 1)}});
    auto image = Image::fromData(gif);
    ASSERT_TRUE(image.ok());
    EXPECT_EQ((*image)->frame(1).bitmap->rawPixel(1, 1), codecOpaque(kCodecGreen));
    EXPECT_EQ((*image)->frame(1).bitmap->rawPixel(0, 0), codecOpaque(kCodecRed));
}

TEST(ImageCodec, DamagedDataGivesAnErrorNotACrash) {
    Bitmap source = gradientBitmap(24, 24, true);
    auto png = *encodePng(source);
    auto jpeg = *encodeJpeg(source, 0.9);
    std::vector<std::uint8_t> bgra(24 * 24 * 4, 0x7f);
    auto webp = testing::makeWebp(bgra, 24, 24);
    auto gif = testing::makeGif(24, 24, {kCodecRed, kCodecGreen}, {GifTestFrame{0, 0, 24, 24, std::vector<std::uint8_t>(576, 1)}});
    auto cut = [](std::vector<std::uint8_t> data, std::size_t keep) {
        data.resize(std::min(keep, data.size()));
        return data;
    };
    auto flip = [](std::vector<std::uint8_t> data, std::size_t from) {
        for (std::size_t i = from; i < data.size(); i += 3) data[i] ^= 0x5a;
        return data;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"junk", {'h', 'e', 'l', 'l', 'o'}},
        {"png magic only", cut(png, 8)},
        {"png half", cut(png, png.size() / 2)},
        {"png scrambled", flip(png, 40)},
        {"jpeg magic only", cut(jpeg, 3)},
        {"jpeg half", cut(jpeg, jpeg.size() / 2)},
        {"gif header only", cut(gif, 13)},
        {"gif half", cut(gif, gif.size() / 2)},
        {"webp header only", cut(webp, 12)},
        {"webp half", cut(webp, webp.size() / 2)},
    };
    for (const Case& c : cases) {
        auto image = Image::fromData(c.data);
        EXPECT_FALSE(image.ok()) << c.name;
        if (!image.ok()) {
            EXPECT_EQ(image.error().domain, kGraphicsErrorDomain) << c.name;
            EXPECT_FALSE(image.error().localizedDescription().empty()) << c.name;
        }
    }
}

TEST(ImageCodec, HugeDimensionsAreRefusedBeforeAllocating) {
    auto gif = testing::makeGif(2, 2, {kCodecRed, kCodecGreen}, {GifTestFrame{0, 0, 2, 2, {0, 0, 0, 0}}});
    gif[6] = 0xff, gif[7] = 0xff, gif[8] = 0xff, gif[9] = 0xff;  // 65535 x 65535 screen
    auto image = Image::fromData(gif);
    ASSERT_FALSE(image.ok());
    EXPECT_EQ(image.error().code, static_cast<int>(GraphicsErrorCode::TooLarge));
}

TEST(ImageCodec, DeferredDecodingWaitsForFirstUse) {
    auto png = *encodePng(gradientBitmap(6, 6, false));
    auto image = Image::fromDataDeferred(png, 3);
    ASSERT_TRUE(image.ok());
    EXPECT_FALSE((*image)->isDecoded());
    EXPECT_EQ((*image)->size(), Size(2, 2));
    auto decoded = (*image)->decodedCopy();
    EXPECT_TRUE(decoded->isDecoded());
    EXPECT_EQ(decoded->bitmap().width(), 6);
    EXPECT_FALSE(Image::fromDataDeferred(std::vector<std::uint8_t>{'x'}).ok());
}

TEST(ImageCodec, ScaleComesFromTheFileName) {
    struct Case {
        const char* path;
        double scale;
    };
    for (Case c : {Case{"a/icon.png", 1}, Case{"icon@2x.png", 2}, Case{"dir/icon@3x.gif", 3},
                   Case{"icon@2x", 2}, Case{"icon@2x.big.png", 1}, Case{"icon@0x.png", 1}, Case{"@2x/icon.png", 1}})
        EXPECT_EQ(Image::scaleFromPath(c.path), c.scale) << c.path;
}

} // namespace
} // namespace gfx
