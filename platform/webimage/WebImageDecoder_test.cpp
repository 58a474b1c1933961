#include "platform/webimage/WebImageDecoder.h"

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/webimage/WebImageError.h"

namespace webimage {
namespace {

std::vector<std::uint8_t> pngOfSize(int width, int height) {
    auto image = gfx::Image::withBitmap(gfx::Bitmap(width, height));
    return image->pngData().value();
}

TEST(WebImageDecoderTest, DecodesWithinBoundsAndRefusesPastThem) {
    auto png = pngOfSize(40, 30);
    auto decoded = decodeWebImage(png, 2);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE((*decoded)->isDecoded());
    EXPECT_EQ((*decoded)->size(), gfx::Size(20, 15));

    struct Case {
        const char* name;
        DecodeLimits limits;
        std::vector<std::uint8_t> bytes;
        std::int64_t code;
    };
    DecodeLimits fewBytes;
    fewBytes.maxBytes = 10;
    DecodeLimits fewPixels;
    fewPixels.maxFramePixels = 40 * 30 - 1;
    std::vector<std::uint8_t> header(png.begin(), png.begin() + 33);  // header, no pixels
    const Case cases[] = {
        {"empty", {}, {}, WebImageBadData},
        {"not an image", {}, std::vector<std::uint8_t>(100, 'x'), WebImageBadData},
        {"too many bytes", fewBytes, png, WebImageTooLarge},
        {"too many pixels", fewPixels, png, WebImageTooLarge},
        {"cut after the header", {}, header, WebImageBadData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = decodeWebImage(c.bytes, 1, c.limits);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().domain, kWebImageErrorDomain);
        EXPECT_EQ(result.error().code, c.code);
    }
}

TEST(WebImageDecoderTest, AHugeCanvasInATinyFileIsNeverDecoded) {
    // A PNG header that claims 60,000 x 60,000 pixels.
    auto png = pngOfSize(1, 1);
    auto put = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) png[at + i] = std::uint8_t(value >> (24 - 8 * i));
    };
    put(16, 60000);
    put(20, 60000);
    // The header's checksum over "IHDR" and its 13 bytes, so only the size is wrong.
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xedb88320u ^ (crc >> 1) : crc >> 1;
    }
    put(29, crc ^ 0xffffffffu);
    auto result = decodeWebImage(png);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, WebImageTooLarge);
}

TEST(WebImageDecoderTest, ScaleComesFromTheFileName) {
    EXPECT_EQ(scaleOfURL("http://h/a/b@2x.png"), 2);
    EXPECT_EQ(scaleOfURL("http://h/a/b@3x.png?w=1"), 3);
    EXPECT_EQ(scaleOfURL("http://h/a@2x/b.png"), 1);
    EXPECT_EQ(scaleOfURL("http://h/img/cover/1.png?x=@2x"), 1);
}

} // namespace
} // namespace webimage
