#include "platform/typeset/TextLine.h"

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/FontFace.h"

namespace typeset {
namespace {

struct InkCount {
    int inside = 0;
    int outside = 0;
};

// Pixels that differ from the background, inside and outside a pixel rectangle.
InkCount countInk(const gfx::Bitmap& bitmap, const gfx::Color& background, const gfx::Rect& box) {
    InkCount count;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitmap.pixel(x, y).isClose(background, 0.02)) continue;
            (box.contains(gfx::Point(x + 0.5, y + 0.5)) ? count.inside : count.outside)++;
        }
    return count;
}

TEST(TextLineTest, ChineseMeasuresAndDrawsInsideItsBounds) {
    TextLine line("岚屿直播", Font::systemFont(28));
    EXPECT_GT(line.width(), 4 * 20);  // CJK glyphs are about one em wide
    EXPECT_LT(line.width(), 4 * 36);
    EXPECT_GT(line.ascent(), 20);

    gfx::Bitmap bitmap(400, 120);
    gfx::Context context(bitmap);
    context.clear(gfx::Color::whiteColor());
    context.scale(2, 2);
    const gfx::Point baseline{20, 45};
    line.draw(context, baseline, gfx::Color::blackColor());

    gfx::Rect box = line.boundsAt(baseline);
    gfx::Rect pixels{box.origin.x * 2, box.origin.y * 2, box.size.width * 2, box.size.height * 2};
    InkCount ink = countInk(bitmap, gfx::Color::whiteColor(), pixels.insetBy(-1, -1));
    EXPECT_GT(ink.inside, 500);
    EXPECT_EQ(ink.outside, 0);
}

TEST(TextLineTest, MixedScriptsUseAFontForEach) {
    auto latin = Font::create("DejaVu Sans", 16);
    TextLine line("Hi 你好 \U0001F600!", latin);
    ASSERT_GE(line.runs().size(), 3u);
    EXPECT_EQ(line.runs().front().font.get(), latin.get());
    bool hasChineseRun = false, hasColorRun = false;
    for (const auto& run : line.runs()) {
        std::string_view piece = std::string_view(line.text()).substr(run.textStart, run.textEnd - run.textStart);
        if (piece.find("你好") != std::string_view::npos) hasChineseRun = run.font->hasGlyph(U'你');
        if (run.font->face()->isColor()) hasColorRun = true;
        for (const auto& glyph : run.glyphs) EXPECT_NE(glyph.index, 0u) << "missing glyph in " << piece;
    }
    EXPECT_TRUE(hasChineseRun);
    EXPECT_TRUE(hasColorRun);
    // Runs follow each other along the line.
    double expectedX = 0;
    for (const auto& run : line.runs()) {
        EXPECT_NEAR(run.x, expectedX, 1e-9);
        expectedX += run.width;
    }
    EXPECT_NEAR(line.width(), expectedX, 1e-9);
}

TEST(TextLineTest, ColourEmojiDrawsInColour) {
    TextLine line("\U0001F600", Font::systemFont(32));
    gfx::Bitmap bitmap(64, 64);
    gfx::Context context(bitmap);
    context.clear(gfx::Color::whiteColor());
    line.draw(context, {4, 48}, gfx::Color::blackColor());
    int coloured = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            gfx::Color c = bitmap.pixel(x, y);
            if (c.red - c.blue > 0.3) ++coloured;  // the yellow face
        }
    EXPECT_GT(coloured, 100);
}

TEST(TextLineTest, WidthScalesWithSize) {
    TextLine small("quenvar 岚屿", Font::systemFont(10));
    TextLine large("quenvar 岚屿", Font::systemFont(20));
    EXPECT_NEAR(large.width(), 2 * small.width(), 0.5);
}

TEST(TextLineTest, EmptyAndMalformedTextAreSafe) {
    TextLine empty("", Font::systemFont(12));
    EXPECT_EQ(empty.width(), 0);
    EXPECT_GT(empty.height(), 0);
    EXPECT_TRUE(empty.runs().empty());

    TextLine broken("ok\xFF\xE5\xB2", Font::systemFont(12));
    EXPECT_GT(broken.width(), 0);
    std::size_t glyphs = 0;
    for (const auto& run : broken.runs()) glyphs += run.glyphs.size();
    EXPECT_EQ(glyphs, 5u);  // "o", "k" and three replacement characters

    TextLine defaulted("a", nullptr);
    ASSERT_NE(defaulted.font(), nullptr);
    EXPECT_GT(defaulted.width(), 0);

    gfx::Bitmap bitmap(10, 10);
    gfx::Context context(bitmap);
    empty.draw(context, {0, 5}, gfx::Color::blackColor());
    EXPECT_EQ(bitmap.pixel(5, 5), gfx::Color::clearColor());
}

} // namespace
} // namespace typeset
