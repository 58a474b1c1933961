#include "platform/gfx/Context.h"

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"

namespace gfx {
namespace {

TEST(ContextTest, KnowsWhetherAnythingMayHaveBeenDrawnThroughIt) {
    const struct {
        const char* name;
        void (*use)(Context&);
        bool painted;
    } cases[] = {
        {"nothing", [](Context&) {}, false},
        {"state, transforms and clips only",
         [](Context& c) {
             c.save();
             c.scale(2, 2);
             c.setFillColor(Color::redColor());
             c.clipToRect({0, 0, 1, 1});
             c.restore();
         },
         false},
        {"a filled rectangle", [](Context& c) { c.fillRect({0, 0, 1, 1}); }, true},
        {"a stroked line", [](Context& c) { c.strokeLine({0, 0}, {2, 2}); }, true},
        {"a clear", [](Context& c) { c.clear(Color::whiteColor()); }, true},
        {"Cairo handed out", [](Context& c) { (void)c.cairo(); }, true},
    };
    for (const auto& each : cases) {
        Bitmap bitmap(4, 4);
        Context context(bitmap);
        each.use(context);
        EXPECT_EQ(context.mayHavePainted(), each.painted) << each.name;
    }
}

TEST(ContextTest, FillsRectsThroughTheTransform) {
    Bitmap bitmap(20, 20);
    {
        Context context(bitmap);
        context.clear(Color::whiteColor());
        context.scale(2, 2);
        context.translate(1, 1);
        context.setFillColor(Color::redColor());
        context.fillRect({0, 0, 3, 3});  // pixels 2..7
    }
    EXPECT_TRUE(bitmap.pixel(2, 2).isClose(Color::redColor()));
    EXPECT_TRUE(bitmap.pixel(7, 7).isClose(Color::redColor()));
    EXPECT_TRUE(bitmap.pixel(8, 8).isClose(Color::whiteColor()));
    EXPECT_TRUE(bitmap.pixel(1, 1).isClose(Color::whiteColor()));
}

TEST(ContextTest, ClipLimitsDrawingAndSaveRestoresIt) {
    Bitmap bitmap(10, 10);
    Context context(bitmap);
    context.save();
    context.clipToRect({0, 0, 5, 10});
    EXPECT_EQ(context.clipBounds(), (Rect{0, 0, 5, 10}));
    context.setFillColor(Color::greenColor());
    context.fillRect({0, 0, 10, 10});
    context.restore();
    EXPECT_EQ(context.clipBounds(), (Rect{0, 0, 10, 10}));
    EXPECT_TRUE(bitmap.pixel(4, 5).isClose(Color::greenColor()));
    EXPECT_EQ(bitmap.pixel(5, 5), Color::clearColor());
}

TEST(ContextTest, RoundedRectLeavesCornersOut) {
    Bitmap bitmap(40, 40);
    Context context(bitmap);
    context.setFillColor(Color::blueColor());
    context.fillRoundedRect({0, 0, 40, 40}, 15);
    EXPECT_EQ(bitmap.pixel(0, 0), Color::clearColor());
    EXPECT_EQ(bitmap.pixel(39, 39), Color::clearColor());
    EXPECT_TRUE(bitmap.pixel(20, 0).isClose(Color::blueColor()));
    EXPECT_TRUE(bitmap.pixel(20, 20).isClose(Color::blueColor()));
}

TEST(ContextTest, TransparencyLayerFadesAsOne) {
    Bitmap bitmap(10, 10);
    Context context(bitmap);
    context.clear(Color::whiteColor());
    context.beginTransparencyLayer();
    context.setFillColor(Color::blackColor());
    context.fillRect({0, 0, 10, 10});
    context.fillRect({0, 0, 5, 5});  // overlapping fills must not darken further
    context.endTransparencyLayer(0.5);
    Color overlapped = bitmap.pixel(2, 2);
    Color single = bitmap.pixel(7, 7);
    EXPECT_TRUE(overlapped.isClose(single));
    EXPECT_NEAR(single.red, 0.5, 0.01);
}

TEST(ContextTest, DrawsBitmapsScaled) {
    Bitmap source(2, 2);
    source.fill(Color::redColor());
    source.setPixel(1, 1, Color::blueColor());
    Bitmap target(8, 8);
    Context context(target);
    context.drawBitmap(source, {0, 0, 8, 8});
    EXPECT_TRUE(target.pixel(0, 0).isClose(Color::redColor(), 0.02));
    EXPECT_TRUE(target.pixel(7, 7).isClose(Color::blueColor(), 0.02));
    context.drawBitmap(Bitmap(), {0, 0, 8, 8});  // nothing to draw, nothing happens
    EXPECT_TRUE(target.pixel(7, 7).isClose(Color::blueColor(), 0.02));
}

TEST(ContextTest, DrawingIntoAnEmptyBitmapDoesNothing) {
    Bitmap empty;
    Context context(empty);
    context.setFillColor(Color::redColor());
    context.fillRect({0, 0, 10, 10});
    EXPECT_TRUE(empty.isEmpty());
}

} // namespace
} // namespace gfx
