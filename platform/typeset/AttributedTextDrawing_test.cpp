#include "platform/typeset/AttributedTextDrawing.h"

#include <cmath>
#include <gtest/gtest.h>

#include "platform/base/Number.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ColorObject.h"
#include "platform/gfx/ImageContext.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TypesetTextMeasurer.h"

namespace typeset {
namespace {

AttributedString labelText(std::u16string_view text, double size = 15) {
    TextAttributes attributes;
    attributes.setFont(Font::systemFont(size));
    return AttributedString(text, attributes);
}

TEST(AttributedTextDrawingTest, MeasuresWithinASizeWithLineLimitsAndTruncation) {
    auto text = labelText(u"今天天气很好，我们一起去公园散步吧，然后去吃午饭，下午再去看电影。");
    auto all = layoutAttributedText(text, {100, 0});
    ASSERT_GT(all.lines.size(), 2u);
    EXPECT_FALSE(all.truncated);
    EXPECT_LE(all.size.width, 100);

    AttributedTextOptions two;
    two.numberOfLines = 2;
    two.lastLineMode = LineBreakMode::TruncateTail;
    auto cut = layoutAttributedText(text, {100, 0}, two);
    ASSERT_EQ(cut.lines.size(), 2u);
    EXPECT_TRUE(cut.truncated);
    EXPECT_TRUE(cut.lines.back()->runs().back()->isTruncationToken());
    EXPECT_LE(cut.lines.back()->width(), 100 + 1e-6);

    // The height limit stops lines too; leading counts only when asked.
    double oneLine = all.baselines[1].y - all.baselines[0].y;
    auto limited = layoutAttributedText(text, {100, oneLine * 2 + 1});
    EXPECT_EQ(limited.lines.size(), 2u);
    AttributedTextOptions leading;
    leading.usesFontLeading = true;
    EXPECT_GE(boundingRectOfAttributedText(text, {100, 0}, leading).size.height,
              boundingRectOfAttributedText(text, {100, 0}).size.height);

    // Without line-fragment origin: one line from the baseline.
    AttributedTextOptions single;
    single.usesLineFragmentOrigin = false;
    auto rect = boundingRectOfAttributedText(text, {100, 0}, single);
    EXPECT_LT(rect.origin.y, 0);
    EXPECT_GT(rect.size.width, 100);
}

TEST(AttributedTextDrawingTest, DrawsUiColourUnderlineStrikethroughAndBackground) {
    auto text = labelText(u"下划线 删除线", 20);
    text.addAttribute(attr::kForegroundColor, gfx::ColorObject::make(gfx::Color::blueColor()), {0, text.length()});
    text.addAttribute(attr::kUnderlineStyle, base::Number::make(kUnderlineStyleSingle), {0, 3});
    text.addAttribute(attr::kUnderlineColor, gfx::ColorObject::make(gfx::Color::redColor()), {0, 3});
    text.addAttribute(attr::kStrikethroughStyle, base::Number::make(kUnderlineStyleThick), {4, 3});
    text.addAttribute(attr::kBackgroundColor, gfx::ColorObject::make(gfx::Color::greenColor()), {4, 3});
    auto layout = layoutAttributedText(text, {300, 0});
    ASSERT_EQ(layout.lines.size(), 1u);
    gfx::ImageContext image({200, 40}, false, 1);
    drawAttributedText(image.context(), layout, {0, 0});
    const auto& line = *layout.lines[0];
    auto font = line.runs()[0]->font();
    int underlineY = static_cast<int>(std::lround(layout.baselines[0].y - font->underlinePosition()));
    // Underline red under the first word, nothing red under the second.
    auto under = image.bitmap().pixel(static_cast<int>(line.offsetForStringIndex(1)), underlineY);
    EXPECT_GT(under.red, 0.8);
    EXPECT_LT(under.blue, 0.3);
    // The second word has a green background; its glyphs are blue (the interface kit's colour).
    double secondX = line.offsetForStringIndex(4) + 1;
    auto background = image.bitmap().pixel(static_cast<int>(secondX), static_cast<int>(layout.baselines[0].y - line.ascent() + 1));
    EXPECT_GT(background.green, 0.8);
    int blue = 0, strike = 0;
    int strikeY = static_cast<int>(std::lround(layout.baselines[0].y - font->xHeight() / 2));
    for (int x = 0; x < 200; ++x) {
        for (int y = 0; y < 40; ++y) {
            auto p = image.bitmap().pixel(x, y);
            if (p.blue > 0.8 && p.red < 0.2 && p.green < 0.2) ++blue;
        }
        auto s = image.bitmap().pixel(x, strikeY);
        if (x > secondX + 2 && x < line.offsetForStringIndex(7) - 2 && s.blue > 0.8 && s.green < 0.2) ++strike;
    }
    EXPECT_GT(blue, 50);
    EXPECT_GT(strike, 20);  // the strikethrough in the text colour over the background
}

TEST(AttributedTextDrawingTest, TypesetMeasurerFollowsTheMeasurerRules) {
    TypesetTextMeasurer measurer;
    auto font = Font::systemFont(15);
    EXPECT_EQ(measurer.measure("", font, {100, 100}).width, 0);
    auto layout = measurer.layout("第一行\n第二行很长很长很长很长很长很长很长很长", font, {80, 0});
    ASSERT_GE(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[0].text, "第一行");
    EXPECT_EQ(layout.lines[0].start, 0u);
    EXPECT_EQ(layout.lines[1].start, layout.lines[0].end);
    for (const auto& line : layout.lines) EXPECT_LE(line.width, 80 + 1e-6);
    auto two = measurer.layout("第一行\n第二行很长很长很长很长很长很长很长很长", font, {80, 0}, LineBreakMode::TruncateTail, 2);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_TRUE(two.truncated);
    EXPECT_NE(two.lines[1].text.find("\u2026"), std::string::npos);
    // A width narrower than one character still makes progress.
    auto narrow = measurer.layout("abc", font, {1, 0});
    EXPECT_EQ(narrow.lines.size(), 3u);
}

} // namespace
} // namespace typeset
