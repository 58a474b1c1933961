#include "app/Tools/ControlFormat.h"

#include <gtest/gtest.h>

#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeView.h"

namespace {

TEST(ControlFormatTest, ButtonsTakeTypeTitleAndOptionalColour) {
    auto plain = ControlFormat::createButtonWithFrame({1, 2, 30, 40}, "提交");
    EXPECT_EQ(plain->buttonType(), ui::ButtonType::System);
    EXPECT_EQ(plain->frame(), gfx::Rect(1, 2, 30, 40));
    EXPECT_EQ(plain->titleForState(ui::ControlState::Normal), "提交");
    EXPECT_FALSE(plain->titleColorForState(ui::ControlState::Normal).has_value());

    auto custom = ControlFormat::createButtonWithFrame({}, "OK", ui::ButtonType::Custom, gfx::Color::redColor());
    EXPECT_EQ(custom->buttonType(), ui::ButtonType::Custom);
    EXPECT_EQ(custom->titleColorForState(ui::ControlState::Normal), gfx::Color::redColor());
}

TEST(ControlFormatTest, LabelsKeepTheDefaultFontForSizeZero) {
    auto fresh = ui::Label::create();
    auto label = ControlFormat::createLabelWithFrame({0, 0, 50, 20}, "你好");
    EXPECT_EQ(label->text(), "你好");
    EXPECT_EQ(label->font(), fresh->font());
    EXPECT_EQ(label->textColor(), fresh->textColor());
    auto sized = ControlFormat::createLabelWithFrame({}, "x", 13, gfx::Color::blueColor());
    EXPECT_EQ(sized->font(), typeset::Font::systemFont(13));
    EXPECT_EQ(sized->textColor(), gfx::Color::blueColor());
}

TEST(ControlFormatTest, CornerLabelIsMaskedByItsRoundedBounds) {
    auto label = ControlFormat::createLabelWithFrameAndRectCorner({0, 0, 100, 40},
                                                                  gfx::RectCornerTopLeft | gfx::RectCornerBottomRight);
    auto mask = std::dynamic_pointer_cast<ui::ShapeView>(label->maskView());
    ASSERT_NE(mask, nullptr);
    auto path = mask->path();
    EXPECT_TRUE(path.contains({99.5, 0.5}));   // square top right
    EXPECT_FALSE(path.contains({0.5, 0.5}));   // rounded top left
    EXPECT_FALSE(path.contains({99.5, 39.5}));
    EXPECT_TRUE(path.contains({0.5, 39.5}));
}

TEST(ControlFormatTest, RgbColourDividesBy255) {
    EXPECT_EQ(ControlFormat::getRGBColorWithRed(255, 51, 0), gfx::Color(1, 0.2, 0, 1));
}

} // namespace
