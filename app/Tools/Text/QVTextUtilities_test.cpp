#include "app/Tools/Text/QVTextUtilities.h"

#include <gtest/gtest.h>

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace {

void expectRect(const gfx::Rect& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.origin.x, x, 1e-9);
    EXPECT_NEAR(r.origin.y, y, 1e-9);
    EXPECT_NEAR(r.size.width, w, 1e-9);
    EXPECT_NEAR(r.size.height, h, 1e-9);
}

TEST(QVTextUtilitiesTest, TransformFromThreePointPairs) {
    gfx::Point before[3] = {{0, 0}, {0, 1}, {1, 0}};
    gfx::Point after[3] = {{10, 20}, {10, 21}, {11, 20}};
    gfx::AffineTransform t = QVCGAffineTransformGetFromPoints(before, after);
    EXPECT_NEAR(t.a, 1, 1e-12);
    EXPECT_NEAR(t.b, 0, 1e-12);
    EXPECT_NEAR(t.c, 0, 1e-12);
    EXPECT_NEAR(t.d, 1, 1e-12);
    EXPECT_NEAR(t.tx, 10, 1e-12);
    EXPECT_NEAR(t.ty, 20, 1e-12);

    // A rotation by a quarter turn and a scale of 2, then moved.
    gfx::Point turned[3] = {{5, 5}, {3, 5}, {5, 7}};
    t = QVCGAffineTransformGetFromPoints(before, turned);
    for (int i = 0; i < 3; ++i) {
        gfx::Point p = t.apply(before[i]);
        EXPECT_NEAR(p.x, turned[i].x, 1e-9);
        EXPECT_NEAR(p.y, turned[i].y, 1e-9);
    }
}

TEST(QVTextUtilitiesTest, CollinearOrMissingPointsGiveTheIdentity) {
    gfx::Point line[3] = {{0, 0}, {1, 1}, {2, 2}};
    gfx::Point after[3] = {{5, 5}, {6, 7}, {8, 9}};
    EXPECT_EQ(QVCGAffineTransformGetFromPoints(line, after), gfx::AffineTransform::identity());
    EXPECT_EQ(QVCGAffineTransformGetFromPoints(nullptr, after), gfx::AffineTransform::identity());
    EXPECT_EQ(QVCGAffineTransformGetFromViews(nullptr, nullptr), gfx::AffineTransform::identity());
}

TEST(QVTextUtilitiesTest, TransformBetweenViewsOfTwoWindows) {
    auto first = ui::Window::create({0, 0, 100, 100});
    auto second = ui::Window::create({50, 40, 100, 100});
    auto a = std::make_shared<ui::View>(gfx::Rect{10, 10, 20, 20});
    auto b = std::make_shared<ui::View>(gfx::Rect{5, 5, 20, 20});
    first->addSubview(a);
    second->addSubview(b);
    gfx::AffineTransform t = QVCGAffineTransformGetFromViews(a.get(), b.get());
    // a's origin is (10, 10) on the screen; b's is (55, 45).
    EXPECT_NEAR(t.tx, -45, 1e-9);
    EXPECT_NEAR(t.ty, -35, 1e-9);
    EXPECT_NEAR(t.a, 1, 1e-9);
}

TEST(QVTextUtilitiesTest, FittingByContentMode) {
    gfx::Rect box{0, 0, 50, 50};
    expectRect(QVCGRectFitWithContentMode(1, box, {100, 50}), 0, 12.5, 50, 25);
    expectRect(QVCGRectFitWithContentMode(2, box, {100, 50}), -25, 0, 100, 50);
    expectRect(QVCGRectFitWithContentMode(1, box, {0.005, 50}), 25, 25, 0, 0);
    expectRect(QVCGRectFitWithContentMode(12, {0, 0, 30, 40}, {10, 10}), 20, 30, 10, 10);
    expectRect(QVCGRectFitWithContentMode(0, box, {10, 10}), 0, 0, 50, 50);
    expectRect(QVCGRectFitWithContentMode(13, box, {10, 10}), 0, 0, 50, 50);
    expectRect(QVCGRectFitWithContentMode(4, box, {10, 20}), 20, 15, 10, 20);
    expectRect(QVCGRectFitWithContentMode(10, box, {10, 20}), 40, 0, 10, 20);
    // A box of negative width is standardised first.
    expectRect(QVCGRectFitWithContentMode(9, {50, 0, -50, 50}, {10, 10}), 0, 0, 10, 10);
}

} // namespace
