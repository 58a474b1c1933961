#include "platform/typeset/GlyphOutlines.h"

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageContext.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextLine.h"

namespace typeset {
namespace {

// The box of pixels with ink, in points (scale 1); empty when nothing is inked.
gfx::Rect inkBoxOfCanvas(const gfx::Bitmap& bitmap) {
    int minX = bitmap.width(), minY = bitmap.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (bitmap.pixel(x, y).alpha > 0.5) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) return {};
    return {double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1)};
}

std::size_t countElements(const gfx::Path& path, gfx::Path::ElementKind kind) {
    std::size_t count = 0;
    for (const auto& element : path.elements()) count += element.kind == kind;
    return count;
}

TEST(GlyphOutlinesTest, OutlinesCoverWhatTheLineDraws) {
    // TrueType (quadratic), CFF (cubic) and a run that falls back to the CJK face.
    struct Case {
        const char* postScriptName;
        const char* text;
        gfx::Path::ElementKind curve;
    };
    const Case cases[] = {
        {"DejaVuSans", "Quenvar 42", gfx::Path::ElementKind::QuadCurveTo},
        {"NotoSansCJKsc-Regular", "岚山 Live", gfx::Path::ElementKind::CurveTo},
        {"DejaVuSans", "Hi 直播", gfx::Path::ElementKind::CurveTo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto font = Font::withPostScriptName(c.postScriptName, 40);
        ASSERT_NE(font, nullptr);
        TextLine line(c.text, font);
        gfx::Point baseline{10, 60};

        gfx::ImageContext drawn({400, 90}, false, 1);
        line.draw(drawn.context(), baseline, gfx::Color::blackColor());
        gfx::ImageContext filled({400, 90}, false, 1);
        filled.context().setFillColor(gfx::Color::blackColor());
        gfx::Path outline = lineOutline(line, baseline);
        filled.context().fillPath(outline);

        EXPECT_GT(countElements(outline, c.curve), 0u);
        gfx::Rect ink = inkBoxOfCanvas(drawn.bitmap());
        gfx::Rect fill = inkBoxOfCanvas(filled.bitmap());
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(fill.minX(), ink.minX(), 1.5);
        EXPECT_NEAR(fill.minY(), ink.minY(), 1.5);
        EXPECT_NEAR(fill.maxX(), ink.maxX(), 1.5);
        EXPECT_NEAR(fill.maxY(), ink.maxY(), 1.5);
    }
}

TEST(GlyphOutlinesTest, EachGlyphSitsAtItsPenPositionWithItsRunsFont) {
    auto font = Font::withPostScriptName("DejaVuSans", 20);
    ASSERT_NE(font, nullptr);
    TextLine line("A 岚😀", font);
    auto outlines = glyphOutlines(line, {5, 30});
    ASSERT_EQ(outlines.size(), 4u);
    EXPECT_EQ(outlines[0].font, line.runs()[0].font);
    EXPECT_DOUBLE_EQ(outlines[0].position.x, 5);
    EXPECT_DOUBLE_EQ(outlines[0].position.y, 30);
    EXPECT_FALSE(outlines[0].path.isEmpty());
    EXPECT_TRUE(outlines[1].path.isEmpty());  // the space
    EXPECT_NE(outlines[2].font->face(), font->face());
    EXPECT_FALSE(outlines[2].path.isEmpty());
    EXPECT_GT(outlines[2].position.x, outlines[0].position.x);
    // The colour emoji are bitmaps: no outline, but the glyph is still listed.
    EXPECT_TRUE(outlines[3].path.isEmpty());
    // The A stands on the baseline, inside its advance.
    gfx::Rect a = outlines[0].path.bounds();
    EXPECT_NEAR(a.maxY(), 30, 0.5);
    EXPECT_GE(a.minX(), 5 - 0.5);
    EXPECT_LE(a.maxX(), 5 + line.runs()[0].glyphs[0].advance + 0.5);
}

TEST(GlyphOutlinesTest, SyntheticSlantLeansTheOutline) {
    auto plain = Font::withPostScriptName("NotoSansCJKsc-Regular", 40);
    ASSERT_NE(plain, nullptr);
    auto italic = plain->withSymbolicTraits(Font::TraitItalic);
    TextLine upright("l", plain);
    TextLine leaning("l", italic);
    gfx::Rect a = lineOutline(upright).bounds();
    gfx::Rect b = lineOutline(leaning).bounds();
    EXPECT_NEAR(b.height(), a.height(), 0.5);
    EXPECT_GT(b.width(), a.width() + 3);  // the stem's top moves right
}

} // namespace
} // namespace typeset
