#include "app/LoginGuide/RegisterTextField.h"

#include <gtest/gtest.h>

#include "app/Tools/Category/ColorQVAdd.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

TEST(RegisterTextFieldTest, CaptionTakesTheLeftmostEightyPointsAndTheTextStartsAfterThem) {
    auto field = RegisterTextField::create({15, 20, 345, 40}, "手机号", "输入11位手机号");
    field->layoutIfNeeded();
    EXPECT_EQ(field->placeholder(), "输入11位手机号");
    EXPECT_EQ(field->descLabel()->text(), "手机号");
    EXPECT_EQ(field->descLabel()->frame(), (gfx::Rect{10, 0, 70, 40}));
    EXPECT_EQ(field->descLabel()->textColor(), QVColorFromHex(0x414141));
    EXPECT_EQ(field->leftView(), field->leftViewContent());
    EXPECT_EQ(field->leftViewMode(), ui::TextFieldViewMode::Always);
    EXPECT_EQ(field->leftViewContent()->frame(), (gfx::Rect{0, 0, 80, 40}));
    EXPECT_FALSE(field->leftViewContent()->hidden());
    EXPECT_DOUBLE_EQ(field->textRect().minX(), 80);

    field->setText("13800000000");
    EXPECT_GE(field->caretRectAt(0).minX(), 80);
    EXPECT_DOUBLE_EQ(field->borderWidth(), 1);
    EXPECT_EQ(field->borderColor(), QVColorFromHex(0xD1D3D4));
    EXPECT_EQ(field->leftImageView(), nullptr);
}

TEST(RegisterTextFieldTest, IconKeepsFortyPointsInALowerField) {
    std::shared_ptr<gfx::Image> icon = gfx::Image::withBitmap(gfx::Bitmap(40, 40), 2);
    auto field = RegisterTextField::create({0, 0, 300, 30}, icon);
    field->layoutIfNeeded();
    ASSERT_NE(field->leftImageView(), nullptr);
    EXPECT_EQ(field->leftImageView()->image(), icon);
    EXPECT_EQ(field->leftImageView()->frame(), (gfx::Rect{10, 0, 40, 40}));
    EXPECT_EQ(field->leftViewContent()->frame().size, (gfx::Size{100, 30}));
    EXPECT_FALSE(field->leftViewContent()->clipsToBounds());
    EXPECT_DOUBLE_EQ(field->textRect().minX(), 100);
    EXPECT_DOUBLE_EQ(field->borderWidth(), 1);
    EXPECT_EQ(field->descLabel(), nullptr);
}

}  // namespace
