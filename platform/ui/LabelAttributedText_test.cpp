#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Number.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ColorObject.h"
#include "platform/gfx/ImageContext.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/AttributedTextDrawing.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

TEST(LabelAttributedTextTest, DrawsTheInterfaceColourAndUnderlineAndFillsInItsOwnFont) {
    auto text = typeset::AttributedString::make(std::u16string_view(u"红色 plain"));
    text->addAttribute(typeset::attr::kForegroundColor, gfx::ColorObject::make(gfx::Color::redColor()), {0, 2});
    text->addAttribute(typeset::attr::kUnderlineStyle, base::Number::make(typeset::kUnderlineStyleSingle), {0, 2});
    auto label = Label::create({0, 0, 200, 40});
    label->setFont(typeset::Font::systemFont(20));
    label->setTextColor(gfx::Color::blueColor());
    label->setAttributedText(text);
    EXPECT_EQ(label->text(), "红色 plain");

    auto fits = label->sizeThatFits({0, 0});
    EXPECT_GT(fits.width, 60);
    EXPECT_GE(fits.height, 20);

    gfx::ImageContext image({200, 40}, false, 1);
    label->draw(image.context(), label->bounds());
    int red = 0, blue = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            auto p = image.bitmap().pixel(x, y);
            if (p.alpha < 0.8) continue;
            if (p.red > 0.8 && p.blue < 0.2) ++red;
            if (p.blue > 0.8 && p.red < 0.2) ++blue;
        }
    EXPECT_GT(red, 40);   // the red word and its underline
    EXPECT_GT(blue, 40);  // the rest in the label's colour

    label->setText("plain again");
    EXPECT_FALSE(label->attributedText());
}

// Where ink falls in a drawn label: the leftmost and rightmost inked columns,
// and the leftmost column of red ink (-1 when none).
struct LabelDirectionInk {
    int left = -1, right = -1, redLeft = -1;
};

LabelDirectionInk labelInkOf(Label& label) {
    const auto size = label.bounds().size;
    gfx::ImageContext image(size, false, 1);
    label.draw(image.context(), label.bounds());
    LabelDirectionInk ink;
    for (int x = 0; x < static_cast<int>(size.width); ++x)
        for (int y = 0; y < static_cast<int>(size.height); ++y) {
            auto p = image.bitmap().pixel(x, y);
            if (p.alpha < 0.5) continue;
            if (ink.left < 0) ink.left = x;
            ink.right = x;
            if (p.red > 0.6 && p.green < 0.4 && p.blue < 0.4 && ink.redLeft < 0) ink.redLeft = x;
        }
    return ink;
}

// A label sets each paragraph in the direction of its first strong
// character, as the typesetter does: right-to-left text starts at the right
// (natural alignment), and a Latin word after Arabic stands to its left.
TEST(LabelAttributedTextTest, ALabelTakesTheParagraphDirectionOfItsText) {
    struct Case {
        std::u16string text;
        bool rightToLeft;
    };
    const std::vector<Case> cases{
        {u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645", true},
        {u"\u0645\u0631\u062D\u0628\u0627 abc", true},
        {u"abc \u0645\u0631\u062D\u0628\u0627", false},
    };
    for (const Case& c : cases) {
        for (bool attributed : {false, true}) {
            SCOPED_TRACE(std::string(attributed ? "attributed " : "plain ") + (c.rightToLeft ? "rtl" : "ltr"));
            auto label = Label::create({0, 0, 300, 40});
            label->setFont(typeset::Font::systemFont(20));
            label->setTextColor(gfx::Color::blackColor());
            auto text = typeset::AttributedString::make(std::u16string_view(c.text));
            const auto latin = c.text.find(u"abc");
            if (attributed) {
                if (latin != std::u16string::npos)
                    text->addAttribute(typeset::attr::kForegroundColor, gfx::ColorObject::make(gfx::Color::redColor()),
                                       {latin, 3});
                label->setAttributedText(text);
            } else {
                label->setText(text->string());
            }
            const LabelDirectionInk ink = labelInkOf(*label);
            ASSERT_GE(ink.left, 0) << "the text is drawn";
            if (c.rightToLeft) {
                EXPECT_GT(ink.right, 300 - 12) << "right-to-left text ends at the right edge";
                EXPECT_GT(ink.left, 60);
            } else {
                EXPECT_LT(ink.left, 12) << "left-to-right text starts at the left edge";
            }
            if (attributed && latin != std::u16string::npos) {
                ASSERT_GE(ink.redLeft, 0);
                if (c.rightToLeft)
                    EXPECT_LT(ink.redLeft, ink.left + 4) << "the Latin word stands left of the Arabic one";
                else
                    EXPECT_LT(ink.redLeft, 12);
            }
        }
    }
}

} // namespace

// A holder that gives its label the same font, lines and breaking at each of
// its layouts settles after one pass instead of asking for layout for ever.
class RestylingHolder : public View {
public:
    using View::View;
    void layoutSubviews() override {
        ++layouts;
        label->setFont(font);
        label->setNumberOfLines(1);
        label->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
        label->setText("placeholder");
    }
    std::shared_ptr<Label> label = Label::create();
    std::shared_ptr<const typeset::Font> font = typeset::Font::systemFont(12);
    int layouts = 0;
};

TEST(LabelRestyling, TheSameLookAgainAsksTheHolderForNoMoreLayout) {
    auto window = Window::create({0, 0, 100, 100});
    auto holder = std::make_shared<RestylingHolder>(gfx::Rect{0, 0, 100, 40});
    window->addSubview(holder);
    holder->addSubview(holder->label);
    window->layoutTree();
    EXPECT_LE(holder->layouts, 2);
    EXPECT_FALSE(holder->needsLayout());
    // A new look still asks once.
    const int settled = holder->layouts;
    holder->font = typeset::Font::systemFont(14);
    holder->setNeedsLayout();
    window->layoutTree();
    EXPECT_EQ(holder->layouts, settled + 2) << "its own pass, then the one the new font asks for";
    EXPECT_EQ(holder->label->font(), holder->font);
}

} // namespace ui
