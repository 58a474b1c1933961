#include "app/Tools/Views/DashLineView.h"

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"

namespace {

// A dash: 2 pixels of red, 2 clear, one row.
std::shared_ptr<gfx::Image> dashLineTestDash() {
    gfx::Bitmap bitmap(4, 1);
    bitmap.fill(gfx::Color::clearColor());
    bitmap.setPixel(0, 0, gfx::Color::fromRgb(0xFF0000));
    bitmap.setPixel(1, 0, gfx::Color::fromRgb(0xFF0000));
    return gfx::Image::withBitmap(std::move(bitmap), 1);
}

TEST(DashLineViewTest, AViewOfAnySizeIsFilledWithTheTiledDash) {
    for (gfx::Size size : {gfx::Size{10, 1}, gfx::Size{37, 3}}) {
        auto view = DashLineView::create({{0, 0}, size});
        EXPECT_EQ(view->backgroundColor(), gfx::Color::clearColor());
        view->setDashImage(dashLineTestDash());
        view->setContentsScale(1);
        auto shot = view->snapshot();
        ASSERT_TRUE(shot);
        const auto& pixels = shot->bitmap();
        const double scale = pixels.width() / size.width;
        for (int x = 0; x < int(size.width); ++x) {
            for (int y = 0; y < int(size.height); ++y) {
                bool dash = x % 4 < 2;
                auto colour = pixels.pixel(int(x * scale), int(y * scale));
                EXPECT_EQ(colour.alpha > 0.5, dash) << "at " << x << "," << y << " of " << size.width;
            }
        }
    }
}

} // namespace
