// The label's text drawing hook: a subclass draws around the label's own
// text drawing, in the context's text drawing mode, line width and join;
// and the seedable random source.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/RandomSource.h"

namespace ui {
namespace {

// Draws the text outlined in red, then filled blue on top, as an outlined label does.
class OutlinedLabel : public Label {
public:
    using Label::Label;
    bool fill = true;

protected:
    void drawTextInRect(gfx::Context& context, const gfx::Rect& rect) override {
        context.save();
        context.setLineWidth(4);
        context.setLineJoin(gfx::LineJoin::Round);
        context.setTextDrawingMode(gfx::TextDrawingMode::Stroke);
        const gfx::Color colour = textColor();
        setTextColorForDrawing(gfx::Color::redColor());
        Label::drawTextInRect(context, rect);
        context.restore();
        setTextColorForDrawing(colour);
        if (fill) Label::drawTextInRect(context, rect);
    }
};

struct Ink {
    int red = 0, blue = 0;
};

Ink inkOf(Label& label) {
    gfx::ImageContext image({120, 60}, false, 1);
    label.draw(image.context(), label.bounds());
    Ink ink;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            auto p = image.bitmap().pixel(x, y);
            if (p.alpha < 0.9) continue;
            if (p.red > 0.8 && p.blue < 0.2) ++ink.red;
            if (p.blue > 0.8 && p.red < 0.2) ++ink.blue;
        }
    return ink;
}

TEST(LabelDrawingHookTest, AnOutlineDrawnUnderTheFillShowsAroundIt) {
    auto label = std::make_shared<OutlinedLabel>(gfx::Rect{0, 0, 120, 60});
    label->setFont(typeset::Font::boldSystemFont(40));
    label->setText("+8");
    label->setTextColor(gfx::Color::blueColor());
    const Ink both = inkOf(*label);
    EXPECT_GT(both.red, 100);   // the outline outside the glyphs
    EXPECT_GT(both.blue, 100);  // the fill inside them
    // The outline alone is a ring: it leaves the glyphs' insides empty.
    label->fill = false;
    const Ink outline = inkOf(*label);
    EXPECT_EQ(outline.blue, 0);
    EXPECT_GT(outline.red, both.red);
    // A plain label still fills its text in its colour.
    auto plain = Label::create({0, 0, 120, 60});
    plain->setFont(typeset::Font::boldSystemFont(40));
    plain->setText("+8");
    plain->setTextColor(gfx::Color::blueColor());
    const Ink filled = inkOf(*plain);
    EXPECT_EQ(filled.red, 0);
    EXPECT_GT(filled.blue, 100);
}

TEST(RandomSourceTest, TheSameSeedGivesTheSameNumbers) {
    auto draw = [] {
        std::vector<std::uint32_t> numbers;
        for (int i = 0; i < 8; ++i) numbers.push_back(RandomSource::next());
        return numbers;
    };
    RandomSource::seed(42);
    const auto first = draw();
    RandomSource::seed(42);
    EXPECT_EQ(draw(), first);
    RandomSource::seed(43);
    EXPECT_NE(draw(), first);
}

} // namespace
} // namespace ui
