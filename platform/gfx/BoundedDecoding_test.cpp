#include "platform/gfx/BoundedDecoding.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Four flat quadrants: red, green, blue, white.
gfx::Bitmap boundedDecodingQuadrants(int width, int height) {
    gfx::Bitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            picture.setPixel(x, y, !bottom ? (right ? gfx::Color(0, 1, 0) : gfx::Color(1, 0, 0))
                                           : (right ? gfx::Color(1, 1, 1) : gfx::Color(0, 0, 1)));
        }
    }
    return picture;
}

void expectBoundedColor(const gfx::Color& actual, const gfx::Color& expected) {
    EXPECT_NEAR(actual.red, expected.red, 0.08);
    EXPECT_NEAR(actual.green, expected.green, 0.08);
    EXPECT_NEAR(actual.blue, expected.blue, 0.08);
}

TEST(BoundedDecodingTest, LongerSideIsBoundedAspectKeptNeverEnlarged) {
    struct Case {
        double width, height, max;
        gfx::Size expected;
    };
    const std::vector<Case> cases = {
        {3000, 4000, 1204, {903, 1204}},   {4000, 3000, 1204, {1204, 903}},  {2000, 8000, 4816, {1204, 4816}},
        {1000, 20000, 12040, {602, 12040}}, {1000, 5000, 5000, {1000, 5000}}, {600, 400, 1204, {600, 400}},
        {5000, 1, 100, {100, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gfx::boundedPixelSize(c.width, c.height, c.max), c.expected) << c.width << " x " << c.height;
    }
}

TEST(BoundedDecodingTest, JpegDecodesWithinTheBoundKeepingItsPicture) {
    auto jpeg = gfx::encodeJpeg(boundedDecodingQuadrants(1600, 1200), 0.9);
    ASSERT_TRUE(jpeg);
    for (double max : {1204.0, 400.0, 333.0}) {
        auto decoded = gfx::decodeImageBounded(*jpeg, max);
        ASSERT_TRUE(decoded) << decoded.error().description();
        EXPECT_EQ(decoded->info.width, 1600);
        EXPECT_EQ(decoded->info.height, 1200);
        const gfx::Size expected = gfx::boundedPixelSize(1600, 1200, max);
        ASSERT_EQ(decoded->bitmap.size(), expected) << max;
        const int w = decoded->bitmap.width(), h = decoded->bitmap.height();
        expectBoundedColor(decoded->bitmap.pixel(w / 4, h / 4), gfx::Color(1, 0, 0));
        expectBoundedColor(decoded->bitmap.pixel(3 * w / 4, h / 4), gfx::Color(0, 1, 0));
        expectBoundedColor(decoded->bitmap.pixel(w / 4, 3 * h / 4), gfx::Color(0, 0, 1));
        expectBoundedColor(decoded->bitmap.pixel(3 * w / 4, 3 * h / 4), gfx::Color(1, 1, 1));
    }
}

TEST(BoundedDecodingTest, PngIsScaledAfterDecodingAndCutDataIsAnError) {
    auto png = gfx::encodePng(boundedDecodingQuadrants(800, 200));
    ASSERT_TRUE(png);
    auto decoded = gfx::decodeImageBounded(*png, 400);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->bitmap.size(), (gfx::Size{400, 100}));
    expectBoundedColor(decoded->bitmap.pixel(300, 75), gfx::Color(1, 1, 1));

    auto jpeg = gfx::encodeJpeg(boundedDecodingQuadrants(800, 600), 0.9);
    ASSERT_TRUE(jpeg);
    std::vector<std::uint8_t> cut(jpeg->begin(), jpeg->begin() + static_cast<std::ptrdiff_t>(jpeg->size() / 2));
    EXPECT_FALSE(gfx::decodeImageBounded(cut, 400));
    EXPECT_FALSE(gfx::decodeImageBounded(std::vector<std::uint8_t>{1, 2, 3}, 400));
}

}  // namespace
