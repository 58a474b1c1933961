#include "app/Emoticons/EmotionLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Emoticons/MatchParser.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/typeset/Font.h"

namespace {

// Whether any pixel of the rows [top, bottom) has ink.
bool emotionLabelInk(const gfx::Bitmap& bitmap, int top, int bottom) {
    for (int y = std::max(0, top); y < std::min(bottom, bitmap.height()); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (bitmap.pixel(x, y).alpha > 0.2) return true;
    return false;
}

gfx::Bitmap emotionLabelRender(EmotionLabel& label) {
    gfx::Bitmap bitmap(static_cast<int>(label.bounds().width()), static_cast<int>(label.bounds().height()));
    gfx::Context context(bitmap);
    label.draw(context, label.bounds());
    return bitmap;
}

TEST(EmotionLabelTest, TheLineLimitAppliesOnlyWhenAsked) {
    auto parser = std::make_shared<MatchParser>();
    parser->width = 200;
    parser->numberOfLimitLines = 1;
    parser->match("first line\nsecond line", 0);
    ASSERT_EQ(parser->numberOfTotalLines(), 2);
    auto label = EmotionLabel::create({0, 0, 200, std::ceil(parser->height()) + 4});
    label->setMatch(parser);
    EXPECT_TRUE(label->attributed());
    const int firstBottom = static_cast<int>(std::ceil(parser->heightOflimit()));

    auto all = emotionLabelRender(*label);
    EXPECT_TRUE(emotionLabelInk(all, 0, firstBottom));
    EXPECT_TRUE(emotionLabelInk(all, firstBottom + 2, all.height()));

    label->setLinesLimit(true);
    auto limited = emotionLabelRender(*label);
    EXPECT_TRUE(emotionLabelInk(limited, 0, firstBottom));
    EXPECT_FALSE(emotionLabelInk(limited, firstBottom + 2, limited.height()));
}

TEST(EmotionLabelTest, PlainAndParsedText) {
    auto label = EmotionLabel::create({0, 0, 200, 30});
    label->setFont(typeset::Font::boldSystemFont(18));
    label->setAttributedText("hello [nothing]");
    ASSERT_TRUE(label->match());
    EXPECT_EQ(label->match()->width, 200);
    EXPECT_EQ(label->displayedText(), "hello [nothing]");
    label->setText("plain");
    EXPECT_FALSE(label->attributed());
    EXPECT_EQ(label->match(), nullptr);
    EXPECT_EQ(label->displayedText(), "plain");
}

} // namespace

namespace {

TEST(EmotionLabelTest, ADanmakuLineIsDrawnStroked) {
    auto parser = std::make_shared<MatchParser>();
    parser->width = std::numeric_limits<double>::infinity();
    parser->numberOfLimitLines = 1;
    parser->font = typeset::Font::boldSystemFont(18);
    parser->textColor = gfx::Color::whiteColor();
    parser->line = 0;
    parser->strokeWidth = -1.5;
    parser->strokeColor = gfx::Color::fromRgb(0x1A1A1A);
    parser->match("冲呀冲呀", 0);
    auto label = EmotionLabel::create({0, 0, std::ceil(parser->miniWidth()), std::ceil(parser->height())});
    label->setMatch(parser);
    auto bitmap = emotionLabelRender(*label);
    int white = 0, dark = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const gfx::Color c = bitmap.pixel(x, y);
            if (c.alpha < 0.2) continue;
            if (c.red > 0.8) ++white;
            if (c.red < 0.5) ++dark;
        }
    EXPECT_GT(white, 20);  // the fill
    EXPECT_GT(dark, 5);    // the thin stroke around it
}

} // namespace
