#include "app/Broadcast/QVBeautyFilter.h"

#include <gtest/gtest.h>

#include "app/Broadcast/QVPassThroughFilter.h"
#include "platform/gfx/Bitmap.h"

namespace {

constexpr float kBeautyTestTolerance = 2.0f / 255.0f;

std::uint32_t beautyTestPixel(float r, float g, float b) {
    auto c = [](float v) { return static_cast<std::uint32_t>(v * 255.0f + 0.5f); };
    return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
}

}  // namespace

TEST(QVBeautyFilter, SkinRules) {
    EXPECT_TRUE(media::isSkinColor({0.8f, 0.6f, 0.5f}));
    EXPECT_TRUE(media::isSkinColor({0.85f, 0.9f, 0.8f}));
    EXPECT_FALSE(media::isSkinColor({0.2f, 0.6f, 0.2f}));
}

TEST(QVBeautyFilter, MixesByDetailAndBrightens) {
    struct Case {
        media::Rgb sharp, blurred, expected;
        float blurSize;
    };
    // Worked by hand: skin keeps at least half its sharp colour, other areas
    // 65 %, strong detail all of it; then x' = 0.81x + 0.19(2x - x²).
    const Case cases[] = {
        {{0.8f, 0.6f, 0.5f}, {0.8f, 0.6f, 0.5f}, {0.8304f, 0.6456f, 0.5475f}, 9},
        {{0.8f, 0.6f, 0.5f}, {0.7f, 0.6f, 0.5f}, {0.7984f, 0.6456f, 0.5475f}, 9},
        {{0.2f, 0.6f, 0.2f}, {0.2f, 0.5f, 0.2f}, {0.2304f, 0.6255f, 0.2304f}, 9},
        {{0.2f, 0.6f, 0.2f}, {0.9f, 0.1f, 0.9f}, {0.2304f, 0.6456f, 0.2304f}, 9},
        {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, 13},
    };
    for (const auto& c : cases) {
        const auto out = media::beautyPixel(c.sharp, c.blurred, c.blurSize);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.expected[i], kBeautyTestTolerance) << c.sharp[0] << " " << i;
    }
}

TEST(QVBeautyFilter, RadiusSetsTheShaderParameters) {
    QVBeautyFilter filter;
    EXPECT_DOUBLE_EQ(filter.blurRadiusInPixels(), 13);
    EXPECT_DOUBLE_EQ(filter.excludeBlurSize(), 13);
    EXPECT_EQ(filter.excludeCirclePoint(), gfx::Point(0.5, 0.5));
    filter.setBlurRadiusInPixels(9);
    EXPECT_DOUBLE_EQ(filter.blurRadiusInPixels(), 9);
    EXPECT_DOUBLE_EQ(filter.excludeBlurSize(), 9);
    EXPECT_DOUBLE_EQ(filter.excludeCircleRadius(), 9);
    EXPECT_EQ(filter.floatUniform("excludeBlurSize"), 9.0);
    EXPECT_EQ(filter.floatUniform("excludeCircleRadius"), 9.0);
    filter.setExcludeBlurSize(4);
    EXPECT_EQ(filter.floatUniform("excludeBlurSize"), 4.0);
    EXPECT_DOUBLE_EQ(filter.blurRadiusInPixels(), 9);
}

TEST(QVBeautyFilter, AspectRatioFollowsTheInputUntilOverridden) {
    QVBeautyFilter filter;
    EXPECT_FALSE(filter.floatUniform("aspectRatio"));
    filter.setInputSize({360, 640}, 0);
    EXPECT_DOUBLE_EQ(filter.aspectRatio(), 0.5625);
    EXPECT_EQ(filter.floatUniform("aspectRatio"), 0.5625);
    filter.setInputSize({0, 0}, 0);
    EXPECT_DOUBLE_EQ(filter.aspectRatio(), 0.5625) << "an empty size changes nothing";
    filter.setAspectRatio(2);
    EXPECT_TRUE(filter.hasOverriddenAspectRatio());
    filter.setInputSize({640, 480}, 0);
    EXPECT_DOUBLE_EQ(filter.aspectRatio(), 2);
    EXPECT_EQ(filter.floatUniform("aspectRatio"), 2.0);
}

TEST(QVBeautyFilter, SmoothSkinIsBrightenedAndEdgesKept) {
    // Left half skin, right half a dark green: flat areas are only
    // brightened, the border between them keeps its sharp colours.
    auto frame = std::make_shared<gfx::Bitmap>(40, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            reinterpret_cast<std::uint32_t*>(frame->mutableData() + static_cast<std::ptrdiff_t>(y) * frame->stride())[x] =
                x < 20 ? beautyTestPixel(0.8f, 0.6f, 0.5f) : beautyTestPixel(0.2f, 0.6f, 0.2f);
    QVBeautyFilter filter;
    filter.setBlurRadiusInPixels(3);
    const auto out = filter.processFrame(frame);
    ASSERT_EQ(out->width(), 40);
    ASSERT_EQ(out->height(), 24);
    auto channel = [&](int x, int shift) { return static_cast<float>((out->rawPixel(x, 12) >> shift) & 0xFF) / 255.0f; };
    EXPECT_NEAR(channel(2, 16), 0.8304f, kBeautyTestTolerance);
    EXPECT_NEAR(channel(2, 8), 0.6456f, kBeautyTestTolerance);
    EXPECT_NEAR(channel(19, 16), 0.8304f, kBeautyTestTolerance) << "the edge keeps its sharp colour";
    EXPECT_NEAR(channel(38, 16), 0.2304f, kBeautyTestTolerance);
    EXPECT_EQ(filter.aspectRatio(), 40.0 / 24.0);

    QVPassThroughFilter pass;
    EXPECT_EQ(pass.processFrame(out), out);
}
