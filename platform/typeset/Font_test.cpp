#include "platform/typeset/Font.h"

#include <gtest/gtest.h>

#include "platform/typeset/FontFace.h"

namespace typeset {
namespace {

TEST(FontTest, SystemFontDrawsChinese) {
    auto font = Font::systemFont(17);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->pointSize(), 17);
    EXPECT_TRUE(font->hasGlyph(U'岚'));
    EXPECT_TRUE(font->hasGlyph(U'A'));
    EXPECT_GT(font->ascent(), 0);
    EXPECT_GT(font->descent(), 0);
    EXPECT_GE(font->lineHeight(), font->ascent() + font->descent());
}

TEST(FontTest, SameRequestGivesSameFontAndMetricsScale) {
    auto small = Font::systemFont(10);
    EXPECT_EQ(small, Font::systemFont(10));
    auto large = small->withSize(20);
    EXPECT_EQ(large->face(), small->face());
    EXPECT_NEAR(large->ascent(), 2 * small->ascent(), 1e-9);
    EXPECT_TRUE(large->isEqual(*Font::systemFont(20)));
    EXPECT_FALSE(large->isEqual(*small));
    auto bold = Font::boldSystemFont(10);
    EXPECT_EQ(bold->weight(), FontWeight::Bold);
}

TEST(FontTest, MissingFamilyIsSubstituted) {
    auto font = Font::create("No Such Family Anywhere", 12);
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->familyName().empty());
    EXPECT_TRUE(font->hasGlyph(U'a'));
}

TEST(FontTest, FallbackFindsFontsThatHaveTheGlyph) {
    auto latin = Font::create("DejaVu Sans", 14);
    ASSERT_NE(latin, nullptr);
    ASSERT_FALSE(latin->hasGlyph(U'播')) << "test needs a primary font without Chinese";

    auto chinese = latin->fallbackFor(U'播');
    EXPECT_TRUE(chinese->hasGlyph(U'播'));
    EXPECT_EQ(chinese->pointSize(), 14);

    auto emoji = latin->fallbackFor(U'\U0001F600', true);
    EXPECT_TRUE(emoji->face()->isColor());
    EXPECT_TRUE(emoji->hasGlyph(U'\U0001F600'));

    // A font that has the glyph is its own fallback.
    EXPECT_EQ(latin->fallbackFor(U'a').get(), latin.get());
    // Nothing covers an unassigned code point: the font itself draws the missing-glyph box.
    EXPECT_EQ(latin->fallbackFor(U'\U000EFFFD').get(), latin.get());
}

} // namespace
} // namespace typeset
