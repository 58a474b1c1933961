#include "app/Tools/Category/BezierPathQVAdd.h"

#include <gtest/gtest.h>

#include "platform/typeset/Font.h"
#include "platform/typeset/FontFace.h"
#include "platform/typeset/GlyphOutlines.h"
#include "platform/typeset/TextLine.h"

namespace {

TEST(BezierPathQVAddTest, TheOutlineOfAStandsUprightFromZeroWithItsGlyphsBounds) {
    auto font = typeset::Font::systemFont(40);
    auto path = bezierPathWithText("A", font);
    ASSERT_TRUE(path);
    // The glyph's own outline at 40 points, straight from the face (top-down, pen at the origin).
    typeset::TextLine line("A", font);
    ASSERT_FALSE(line.runs().empty());
    ASSERT_FALSE(line.runs()[0].glyphs.empty());
    const auto& run = line.runs()[0];
    gfx::Rect glyph = typeset::glyphOutline(*run.font, run.glyphs[0].index).bounds();
    ASSERT_GT(glyph.height(), 20);
    gfx::Rect box = path->bounds();
    EXPECT_NEAR(box.minY(), 0, 1e-6);  // "A" sits on the baseline: upright from y = 0
    EXPECT_NEAR(box.height(), glyph.height(), 1e-6);
    EXPECT_NEAR(box.width(), glyph.width(), 1e-6);
    EXPECT_NEAR(box.minX(), glyph.minX() + run.glyphs[0].x, 1e-6);
    // The apex is at the top: the topmost part of "A" is narrower than its feet.
    EXPECT_FALSE(path->contains({box.minX() + 1, box.minY() + 1}));
}

TEST(BezierPathQVAddTest, EmptyTextGivesAnEmptyPathAndNoFontNone) {
    auto empty = bezierPathWithText("", typeset::Font::systemFont(12));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_FALSE(bezierPathWithText("A", nullptr));
}

} // namespace
