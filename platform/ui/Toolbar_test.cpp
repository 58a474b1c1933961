#include "platform/ui/Toolbar.h"

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"

namespace ui {
namespace {

std::shared_ptr<gfx::Image> toolbarTestImage(gfx::Color color) {
    gfx::Bitmap bitmap(2, 2);
    bitmap.fill(color);
    return gfx::Image::withBitmap(std::move(bitmap));
}

TEST(ToolbarTest, ItemsSpreadAcrossFlexibleSpacesAndSendTheirActions) {
    auto bar = Toolbar::create({0, 0, 375, 44});
    auto custom = View::create({0, 0, 60, 30});
    int taps = 0;
    auto left = BarButtonItem::withTitle("编辑");
    auto right = BarButtonItem::withCustomView(custom);
    bar->setItems({left, BarButtonItem::flexibleSpace(), BarButtonItem::fixedSpace(20), right});
    bar->layoutIfNeeded();
    auto views = bar->itemViews();
    ASSERT_EQ(views.size(), 4u);
    EXPECT_FALSE(views[1]);
    EXPECT_EQ(views[0]->frame().minX(), Toolbar::kEdgeMargin);
    EXPECT_EQ(custom->frame(), (gfx::Rect{375 - Toolbar::kEdgeMargin - 60, 7, 60, 30}));
    auto button = std::dynamic_pointer_cast<Button>(views[0]);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->displayedText(), "编辑");
    // An item without a target still reports through a handler on its button.
    button->addHandler(ControlEvent::TouchUpInside, [&](Control&) { ++taps; });
    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 1);
}

TEST(ToolbarTest, BackgroundImagesFallBackByPositionThenMetrics) {
    auto bar = Toolbar::create({0, 0, 375, 44});
    auto any = toolbarTestImage(gfx::Color::redColor());
    auto bottom = toolbarTestImage(gfx::Color::greenColor());
    auto compactTop = toolbarTestImage(gfx::Color::blueColor());
    EXPECT_FALSE(bar->shownBackgroundImage());
    bar->setBackgroundImage(any, BarPosition::Any, BarMetrics::Default);
    EXPECT_EQ(bar->shownBackgroundImage(), any);
    bar->setBackgroundImage(bottom, BarPosition::Bottom, BarMetrics::Default);
    bar->setBackgroundImage(compactTop, BarPosition::Top, BarMetrics::Compact);
    EXPECT_EQ(bar->shownBackgroundImage(), bottom);
    bar->setBarPosition(BarPosition::Top);
    EXPECT_EQ(bar->shownBackgroundImage(), any);
    bar->setFrame({0, 0, 375, 32});
    EXPECT_EQ(bar->shownBackgroundImage(), compactTop);
    EXPECT_EQ(bar->backgroundImage(BarPosition::Bottom, BarMetrics::Default), bottom);
    bar->setBackgroundImage(nullptr, BarPosition::Top, BarMetrics::Compact);
    EXPECT_EQ(bar->shownBackgroundImage(), any);
}

} // namespace
} // namespace ui
