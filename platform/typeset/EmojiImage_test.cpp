#include "platform/typeset/EmojiImage.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/testing/EmojiFit.h"

namespace typeset {
namespace {

struct EmojiCase {
    const char* name;
    const char* text;
    double size;
    double scale;
};

class EmojiImageFit : public ::testing::TestWithParam<EmojiCase> {};

// The whole glyph sits inside the square, centred, as large as fits, and in
// its own proportions (a cut-off side would change them).
TEST_P(EmojiImageFit, WholeGlyphCentredInTheSquare) {
    const EmojiCase& c = GetParam();
    auto image = emojiImage(c.text, c.size, c.scale);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), gfx::Size(c.size, c.size));
    testing::expectEmojiFitsSquare(image->bitmap(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Emoji, EmojiImageFit,
                         ::testing::Values(EmojiCase{"GrinningAt2x", "\xF0\x9F\x98\x80", 20, 2},
                                           EmojiCase{"ThumbsUpAt3x", "\xF0\x9F\x91\x8D", 17, 3},
                                           EmojiCase{"HeartAt1x", "\xE2\x9D\xA4\xEF\xB8\x8F", 44, 1},
                                           EmojiCase{"FlagAt2x", "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3", 30, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EmojiImage, DrawsColourGlyphs) {
    auto image = emojiImage("\xF0\x9F\x98\x80", 20, 2);  // grinning face
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelSize(), gfx::Size(40, 40));
    const gfx::Bitmap& bitmap = image->bitmap();
    int coloured = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            gfx::Color c = bitmap.pixel(x, y);
            if (c.alpha > 0.5 && c.hsb().saturation > 0.4) ++coloured;
        }
    // A yellow face, not a monochrome outline.
    EXPECT_GT(coloured, 200);
}

TEST(EmojiImage, RefusesEmptyTextAndTinySizes) {
    EXPECT_EQ(emojiImage("", 20, 2), nullptr);
    EXPECT_EQ(emojiImage("\xF0\x9F\x98\x80", 0.5, 2), nullptr);
    EXPECT_FALSE(fitEmojiLine("", 10));
}

} // namespace
} // namespace typeset
