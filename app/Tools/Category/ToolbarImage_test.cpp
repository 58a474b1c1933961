#include "app/Tools/Category/ToolbarImage.h"

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Toolbar.h"

TEST(ToolbarImage, SetsAndClearsTheBottomDefaultImage) {
    auto toolbar = ui::Toolbar::create({0, 0, 320, 44});
    auto image = gfx::Image::withBitmap(gfx::Bitmap(8, 44));
    ToolbarImage::setToolBarWithImage(*toolbar, image);
    EXPECT_EQ(toolbar->backgroundImage(ui::BarPosition::Bottom, ui::BarMetrics::Default), image);
    EXPECT_EQ(toolbar->backgroundImage(ui::BarPosition::Top, ui::BarMetrics::Default), nullptr);
    EXPECT_EQ(toolbar->backgroundImage(ui::BarPosition::Bottom, ui::BarMetrics::Compact), nullptr);
    ToolbarImage::clearToolBarImage(*toolbar);
    EXPECT_EQ(toolbar->backgroundImage(ui::BarPosition::Bottom, ui::BarMetrics::Default), nullptr);
    // A key no skin has gives no image: the toolbar is drawn plainly.
    ToolbarImage::setToolBarWithImage(*toolbar, image);
    ToolbarImage::setToolBarWithImageKey(*toolbar, "no_such_skin_key");
    EXPECT_EQ(toolbar->backgroundImage(ui::BarPosition::Bottom, ui::BarMetrics::Default), nullptr);
}
