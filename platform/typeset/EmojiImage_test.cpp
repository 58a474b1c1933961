#include "platform/typeset/EmojiImage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"

namespace typeset {
namespace {

TEST(EmojiImage, DrawsColourGlyphsIntoASquareAtTheScale) {
    auto image = emojiImage("\xF0\x9F\x98\x80", 20, 2);  // grinning face
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), gfx::Size(20, 20));
    EXPECT_EQ(image->pixelSize(), gfx::Size(40, 40));
    const gfx::Bitmap& bitmap = image->bitmap();
    int coloured = 0, firstInkRow = bitmap.height(), lastInkRow = -1;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            gfx::Color c = bitmap.pixel(x, y);
            if (c.alpha > 0.5 && c.hsb().saturation > 0.4) ++coloured;
            if (c.alpha > 0.2) firstInkRow = std::min(firstInkRow, y), lastInkRow = std::max(lastInkRow, y);
        }
    // A yellow face, not a monochrome outline, filling the square from its top
    // (the glyph box, a little larger than the ink, starts at the top edge).
    EXPECT_GT(coloured, 200);
    EXPECT_LE(firstInkRow, bitmap.height() / 10);
    EXPECT_GE(lastInkRow, bitmap.height() * 8 / 10);
}

TEST(EmojiImage, RefusesEmptyTextAndTinySizes) {
    EXPECT_EQ(emojiImage("", 20, 2), nullptr);
    EXPECT_EQ(emojiImage("\xF0\x9F\x98\x80", 0.5, 2), nullptr);
}

} // namespace
} // namespace typeset
