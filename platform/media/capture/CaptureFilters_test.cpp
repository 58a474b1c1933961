#include "platform/media/capture/CaptureFilters.h"

#include <cmath>
#include <cstdint>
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

TEST(CaptureFilters, WholeFramesGetThePixelFunctionExactly) {
    // A width that is no multiple of the vector width, colours from both skin
    // rules, flat and detailed areas.
    const int width = 37, height = 5;
    gfx::Bitmap sharp(width, height), blurred(width, height);
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const std::uint32_t skins[] = {0xFFCC9980u, 0xFFD9E0C0u, 0xFFDCAA8Cu};
    auto put = [](gfx::Bitmap& bitmap, int x, int y, std::uint32_t pixel) {
        reinterpret_cast<std::uint32_t*>(bitmap.mutableData() + static_cast<std::ptrdiff_t>(y) * bitmap.stride())[x] = pixel;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t base = (x % 3 == 0) ? skins[(x + y) % 3] : (0xFF000000u | (next() & 0xFFFFFFu));
            put(sharp, x, y, base);
            put(blurred, x, y, (x + y) % 4 == 0 ? base : (0xFF000000u | (next() & 0xFFFFFFu)));
        }
    for (float size : {0.0f, 2.0f, 9.0f}) {
        const auto out = media::applyBeauty(sharp, blurred, size);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                auto rgb = [](std::uint32_t p) {
                    return media::Rgb{static_cast<float>((p >> 16) & 0xFF) / 255.0f,
                                      static_cast<float>((p >> 8) & 0xFF) / 255.0f, static_cast<float>(p & 0xFF) / 255.0f};
                };
                const auto expected = media::beautyPixel(rgb(sharp.rawPixel(x, y)), rgb(blurred.rawPixel(x, y)), size);
                const auto actual = rgb(out.rawPixel(x, y));
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(actual[c], expected[c], 0.5f / 255.0f + 1e-6f) << x << "," << y << " size " << size;
            }
    }
}
