#include "app/Tools/Category/BarButtonItemCustomImage.h"

#include <gtest/gtest.h>

#include "app/Tools/Category/StringQVAdd.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<ui::Button> buttonOfBarItem(const std::shared_ptr<ui::BarButtonItem>& item) {
    return std::dynamic_pointer_cast<ui::Button>(item->customView());
}

TEST(BarButtonItemCustomImageTest, TitleItemsAre32PointsWiderThanTheTitleAnd44High) {
    for (const char* title : {"完成", "OK"}) {
        SCOPED_TRACE(title);
        auto item = BarButtonItemCustomImage::rsBarButtonItemWithTitle(title, nullptr, nullptr, nullptr, nullptr, {});
        auto button = buttonOfBarItem(item);
        ASSERT_NE(button, nullptr);
        double measured =
            sizeForFont(title, typeset::Font::systemFont(15), {100, 22}, typeset::LineBreakMode::TruncateMiddle).width;
        EXPECT_GT(measured, 0);
        EXPECT_DOUBLE_EQ(button->frame().width(), measured + 32);
        EXPECT_DOUBLE_EQ(button->frame().height(), 44);
        EXPECT_DOUBLE_EQ(item->width(), button->frame().width());
        EXPECT_EQ(button->titleLabel()->font()->pointSize(), 16);
        EXPECT_EQ(button->titleEdgeInsets().left, 30);
        EXPECT_EQ(button->currentTitleColor(), gfx::Color::fromRgb(0xFFA000));
    }
    auto left = BarButtonItemCustomImage::rsLeftBarButtonItemWithTitle("返回", nullptr, nullptr, nullptr, nullptr, {});
    EXPECT_EQ(buttonOfBarItem(left)->titleEdgeInsets().left, -5);
}

TEST(BarButtonItemCustomImageTest, ImageItemsTakeTheImagesSize) {
    auto image = gfx::Image::withBitmap(gfx::Bitmap(48, 48), 2);
    auto item = BarButtonItemCustomImage::rsBarButtonItemWithTitle(std::nullopt, image, nullptr, nullptr, nullptr, {});
    auto button = buttonOfBarItem(item);
    EXPECT_EQ(button->frame(), gfx::Rect(0, 0, 24, 24));
    EXPECT_DOUBLE_EQ(item->width(), 24);
    auto empty = BarButtonItemCustomImage::rsBarButtonItemWithTitle("", nullptr, nullptr, nullptr, nullptr, {});
    EXPECT_EQ(buttonOfBarItem(empty)->frame(), gfx::Rect(0, 0, 100, 44));
}

TEST(BarButtonItemCustomImageTest, LongTitlesStartAt13PointsAndEndAt16) {
    auto shared = BarButtonItemCustomImage::rsCustomBarButtonWithTitle("三个字", nullptr, nullptr, nullptr, nullptr, {});
    EXPECT_EQ(shared->titleLabel()->font()->pointSize(), 13);
    EXPECT_EQ(shared->titleLabel()->shadowOffset(), gfx::Size(0, 0.5));
    EXPECT_EQ(shared->titleColorForState(ui::ControlState::Disabled), gfx::Color::fromRgb(0xFFA000).withAlpha(0.3));
    auto shortTitle = BarButtonItemCustomImage::rsCustomBarButtonWithTitle("两字", nullptr, nullptr, nullptr, nullptr, {});
    EXPECT_EQ(shortTitle->titleLabel()->font()->pointSize(), 15);

    auto item = BarButtonItemCustomImage::rsBarButtonItemWithTitle("三个字", nullptr, nullptr, nullptr, nullptr, {});
    auto button = buttonOfBarItem(item);
    double measured =
        sizeForFont("三个字", typeset::Font::systemFont(13), {100, 22}, typeset::LineBreakMode::TruncateMiddle).width;
    EXPECT_DOUBLE_EQ(button->frame().width(), measured + 32);
    EXPECT_EQ(button->titleLabel()->font()->pointSize(), 16);
}

TEST(BarButtonItemCustomImageTest, BellItemIsA100By44ButtonAfterTheView) {
    auto bell = ui::View::create({5, 5, 20.4, 30});
    auto item = BarButtonItemCustomImage::rsBarButtonItemWithBellButton(bell, nullptr, nullptr, nullptr, nullptr, {});
    auto container = item->customView();
    EXPECT_EQ(container->frame(), gfx::Rect(0, 0, 20.4 + 100 + 3, 44));
    ASSERT_EQ(container->subviews().size(), 2u);
    EXPECT_EQ(container->subviews()[0], bell);
    EXPECT_EQ(bell->frame(), gfx::Rect(0, 0, 21, 30));
    gfx::Rect button = container->subviews()[1]->frame();
    EXPECT_NEAR(button.minX(), 23.4, 1e-9);
    EXPECT_EQ(button.size, gfx::Size(100, 44));

    auto alone = BarButtonItemCustomImage::rsBarButtonItemWithBellButton(nullptr, nullptr, nullptr, nullptr, nullptr, {});
    ASSERT_EQ(alone->customView()->subviews().size(), 1u);
    EXPECT_EQ(alone->customView()->subviews()[0]->frame(), gfx::Rect(0, 0, 100, 44));
}

TEST(BarButtonItemCustomImageTest, TitleOnlyItemHighlightsOverATranslucentFill) {
    auto item = BarButtonItemCustomImage::rsBarButtonItemWithTitle("保存", nullptr, {});
    auto button = buttonOfBarItem(item);
    auto highlighted = button->imageForState(ui::ControlState::Highlighted);
    ASSERT_NE(highlighted, nullptr);
    EXPECT_EQ(highlighted->size(), gfx::Size(1, 44));
    EXPECT_NEAR(highlighted->bitmap().pixel(0, 0).alpha, 0.4, 0.01);
}

TEST(BarButtonItemCustomImageTest, ButtonAttributesApplyOnlyWithTheirTypes) {
    auto item = BarButtonItemCustomImage::rsBarButtonItemWithTitle("完成", nullptr, nullptr, nullptr, nullptr, {});
    auto button = buttonOfBarItem(item);
    gfx::Rect before = button->frame();
    BarButtonItemCustomImage::setButtonAttribute(*item, {{"width", std::string("80")}, {"font", gfx::Size(1, 1)}});
    EXPECT_EQ(button->frame(), before);
    EXPECT_EQ(button->titleLabel()->font()->pointSize(), 16);

    auto font = typeset::Font::boldSystemFont(12);
    BarButtonItemCustomImage::setButtonAttribute(*item, {{"width", 80.0},
                                                         {"font", std::shared_ptr<const typeset::Font>(font)},
                                                         {"shadowOffset", gfx::Size(1, 2)},
                                                         {"titleColorNormal", gfx::Color::redColor()},
                                                         {"titleColorHighlighted", gfx::Color::blueColor()},
                                                         {"shadowColorHightlighted", gfx::Color::greenColor()}});
    EXPECT_EQ(button->frame(), gfx::Rect(before.minX(), before.minY(), 80, before.height()));
    EXPECT_EQ(button->titleLabel()->font(), font);
    EXPECT_EQ(button->titleLabel()->shadowOffset(), gfx::Size(1, 2));
    EXPECT_EQ(button->titleColorForState(ui::ControlState::Normal), gfx::Color::redColor());
    EXPECT_EQ(button->titleColorForState(ui::ControlState::Highlighted), gfx::Color::blueColor());
    EXPECT_EQ(button->titleShadowColorForState(ui::ControlState::Highlighted), gfx::Color::greenColor());

    auto viewItem = ui::BarButtonItem::withCustomView(ui::View::create({0, 0, 10, 10}));
    BarButtonItemCustomImage::setButtonAttribute(*viewItem, {{"width", 80.0}});
    EXPECT_EQ(viewItem->customView()->frame(), gfx::Rect(0, 0, 10, 10));
}

} // namespace
