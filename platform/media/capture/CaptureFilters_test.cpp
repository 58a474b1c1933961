#include "platform/media/capture/CaptureFilters.h"

#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

namespace {

constexpr float kColorTolerance = 2.0f / 255.0f;

void expectColor(const media::Rgb& actual, const media::Rgb& expected, const char* what) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], kColorTolerance) << what << " channel " << c;
}

} // namespace

TEST(CaptureFilters, SkinRules) {
    EXPECT_TRUE(media::isSkinColor({0.8f, 0.6f, 0.5f}));
    EXPECT_TRUE(media::isSkinColor({0.85f, 0.9f, 0.8f}));
    EXPECT_FALSE(media::isSkinColor({0.2f, 0.6f, 0.2f}));
}

TEST(CaptureFilters, BeautyMixesByDetailThenBrightens) {
    // Values worked out by hand from the filter's rules.
    const struct {
        media::Rgb sharp, blurred;
        float size;
        media::Rgb expected;
        const char* what;
    } cases[] = {
        {{0.8f, 0.6f, 0.5f}, {0.8f, 0.6f, 0.5f}, 9, {0.8304f, 0.6456f, 0.5475f}, "smooth skin only brightens"},
        {{0.8f, 0.6f, 0.5f}, {0.79f, 0.6f, 0.5f}, 9, {0.8260f, 0.6456f, 0.5475f}, "skin takes about half the blur"},
        {{0.2f, 0.6f, 0.2f}, {0.1f, 0.5f, 0.1f}, 9, {0.2071f, 0.6255f, 0.2071f}, "other areas take less"},
        {{0.8f, 0.6f, 0.5f}, {0.2f, 0.1f, 0.1f}, 9, {0.8304f, 0.6456f, 0.5475f}, "edges keep the sharp colour"},
    };
    for (const auto& c : cases) expectColor(media::beautyPixel(c.sharp, c.blurred, c.size), c.expected, c.what);
}

TEST(CaptureFilters, CropMirrorAndBlur) {
    gfx::Bitmap frame(480, 640);
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 480; ++x) frame.setPixel(x, y, gfx::Color(x / 480.0, y / 640.0, 0.25, 1));
    auto cropped = media::cropNormalized(frame, gfx::Rect(0.125, 0, 0.75, 1));
    EXPECT_EQ(cropped.width(), 360);
    EXPECT_EQ(cropped.height(), 640);
    EXPECT_EQ(cropped.rawPixel(0, 10), frame.rawPixel(60, 10));
    EXPECT_EQ(cropped.rawPixel(359, 639), frame.rawPixel(419, 639));

    auto mirrored = cropped.copy();
    media::mirrorHorizontally(mirrored);
    EXPECT_EQ(mirrored.rawPixel(0, 5), cropped.rawPixel(359, 5));

    media::GaussianBlur blur(9);
    EXPECT_EQ(blur.weights().size(), 19u);
    const float total = std::accumulate(blur.weights().begin(), blur.weights().end(), 0.0f);
    EXPECT_NEAR(total, 1.0f, 1e-5f);
    EXPECT_GT(blur.weights()[9], blur.weights()[0]);
    // A flat picture stays flat; an edge softens.
    gfx::Bitmap flat(40, 40);
    flat.fill(gfx::Color(0.5, 0.25, 0.75, 1));
    EXPECT_EQ(blur.apply(flat).rawPixel(20, 20), flat.rawPixel(20, 20));
    gfx::Bitmap edge(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) edge.setPixel(x, y, x < 20 ? gfx::Color(0, 0, 0, 1) : gfx::Color(1, 1, 1, 1));
    const auto soft = blur.apply(edge);
    const auto middle = soft.pixel(20, 20);
    EXPECT_GT(middle.red, 0.3);
    EXPECT_LT(middle.red, 0.7);
    EXPECT_EQ(soft.rawPixel(0, 20), edge.rawPixel(0, 20));
}
