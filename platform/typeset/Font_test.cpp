#include "platform/typeset/Font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

constexpr std::uint32_t fontTestTag(const char (&name)[5]) {
    return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
           std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

// A signed 16-bit big-endian field of a font table.
int fontTestInt16(const std::vector<std::uint8_t>& table, std::size_t offset) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(table.at(offset) << 8 | table.at(offset + 1)));
}

TEST(FontTest, ColourEmojiFontHasLineMetricsAtEverySize) {
    auto emoji = Font::systemFont(10)->fallbackFor(U'\U0001F44D', true);
    ASSERT_TRUE(emoji->hasColorGlyphs()) << "test needs the colour emoji font";
    // Its bitmap strikes stand in for design metrics; they agree with what the
    // font's own horizontal header says, in ems, to a hundredth.
    auto head = emoji->face()->tableData(fontTestTag("head"));
    auto hhea = emoji->face()->tableData(fontTestTag("hhea"));
    ASSERT_TRUE(head && hhea);
    const double unitsPerEm = static_cast<std::uint16_t>(fontTestInt16(*head, 18));
    const double ascender = fontTestInt16(*hhea, 4) / unitsPerEm, descender = -fontTestInt16(*hhea, 6) / unitsPerEm;
    ASSERT_GT(ascender, 0.5);
    ASSERT_GT(descender, 0.1);
    for (double size : {10.0, 15.0, 17.0, 32.0}) {
        auto font = emoji->withSize(size);
        EXPECT_NEAR(font->ascent(), ascender * size, 0.01 * size) << size;
        EXPECT_NEAR(font->descent(), descender * size, 0.01 * size) << size;
        EXPECT_GE(font->leading(), 0) << size;
        EXPECT_GT(font->xHeight(), 0) << size;
        EXPECT_LT(font->xHeight(), font->ascent()) << size;
    }
}

} // namespace
} // namespace typeset
