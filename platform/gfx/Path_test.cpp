#include "platform/gfx/Path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace gfx {
namespace {

constexpr double kPathPi = std::numbers::pi;

void expectRectNear(const Rect& actual, const Rect& expected, double tolerance = 1e-6) {
    EXPECT_NEAR(actual.minX(), expected.minX(), tolerance);
    EXPECT_NEAR(actual.minY(), expected.minY(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

TEST(Path, BoundsFollowTheCurveNotItsControlPoints) {
    Path oval = Path::withOvalInRect({10, 20, 40, 30});
    expectRectNear(oval.bounds(), {10, 20, 40, 30});
    Path bump;
    bump.moveTo({0, 0});
    bump.curveTo({10, 0}, {0, 10}, {10, 10});  // peaks at y = 7.5
    expectRectNear(bump.bounds(), {0, 0, 10, 7.5});
    expectRectNear(bump.controlPointBounds(), {0, 0, 10, 10});
    EXPECT_EQ(Path().bounds(), Rect::zero());
}

TEST(Path, ArcsRunClockwiseOnScreenOrBack) {
    // Clockwise on screen from 0 to π/2 passes through the bottom right.
    Path clockwise = Path::withArc({0, 0}, 10, 0, kPathPi / 2, true);
    expectRectNear(clockwise.bounds(), {0, 0, 10, 10}, 1e-3);
    Path counter = Path::withArc({0, 0}, 10, 0, kPathPi / 2, false);  // the long way round
    expectRectNear(counter.bounds(), {-10, -10, 20, 20}, 1e-3);
    EXPECT_NEAR(counter.currentPoint().x, 0, 1e-9);
    EXPECT_NEAR(counter.currentPoint().y, 10, 1e-9);
}

TEST(Path, ArcToRoundsTheCornerTangentially) {
    Path path;
    path.moveTo({0, 0});
    path.addArcTo({10, 0}, {10, 10}, 4);
    path.lineTo({10, 10});
    // The corner arc ends on the second line, 4 below the corner.
    Rect b = path.bounds();
    expectRectNear(b, {0, 0, 10, 10}, 1e-6);
    EXPECT_FALSE(path.contains({9.6, 0.4}));  // cut off by the rounding (path closes back to the start)
    EXPECT_TRUE(path.contains({8, 2}));
}

TEST(Path, RoundedRectRoundsOnlyTheNamedCorners) {
    Path path = Path::withRoundedRect({0, 0, 20, 20}, RectCornerTopLeft | RectCornerBottomRight, {6, 6});
    EXPECT_FALSE(path.contains({0.5, 0.5}));
    EXPECT_TRUE(path.contains({19.5, 0.5}));
    EXPECT_TRUE(path.contains({0.5, 19.5}));
    EXPECT_FALSE(path.contains({19.5, 19.5}));
    EXPECT_TRUE(path.contains({10, 10}));
}

TEST(Path, ContainsFollowsTheFillRule) {
    Path nested = Path::withRect({0, 0, 10, 10});
    nested.addRect({3, 3, 4, 4});  // same direction: inside by winding
    EXPECT_TRUE(nested.contains({5, 5}));
    nested.usesEvenOddFillRule = true;
    EXPECT_FALSE(nested.contains({5, 5}));
    EXPECT_TRUE(nested.contains({1, 1}));
    EXPECT_FALSE(nested.contains({11, 5}));
}

TEST(Path, TransformMovesEveryPoint) {
    Path path = Path::withRect({0, 0, 2, 1});
    Path moved = path.applying(AffineTransform::translation(5, 5).concat(AffineTransform::scale(2, 2)));
    expectRectNear(moved.bounds(), {10, 10, 4, 2});
    EXPECT_TRUE(moved.contains({11, 11}));
    EXPECT_NE(moved, path);
    EXPECT_EQ(path.applying(AffineTransform::identity()), path);
}

TEST(Path, LinesWithoutAStartBeginASubpath) {
    Path path;
    path.lineTo({3, 4});
    ASSERT_EQ(path.elements().size(), 1u);
    EXPECT_EQ(path.elements()[0].kind, Path::ElementKind::MoveTo);
    path.closePath();
    path.removeAllPoints();
    EXPECT_TRUE(path.isEmpty());
    EXPECT_FALSE(path.hasCurrentPoint());
}

} // namespace
} // namespace gfx
