#include "platform/gfx/Rect.h"

#include <gtest/gtest.h>

#include "platform/gfx/AffineTransform.h"

namespace gfx {
namespace {

struct BinaryCase {
    const char* name;
    Rect a;
    Rect b;
    Rect expected;
};

TEST(RectTest, Intersection) {
    const BinaryCase cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {"disjoint", {0, 0, 10, 10}, {20, 20, 5, 5}, Rect::zero()},
        {"touching edges share no area", {0, 0, 10, 10}, {10, 0, 5, 5}, Rect::zero()},
        {"negative size is standardized", {10, 10, -10, -10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {"empty operand", {0, 0, 10, 10}, {2, 2, 0, 4}, Rect::zero()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.intersection(c.b), c.expected) << c.name;
        EXPECT_EQ(c.b.intersection(c.a), c.expected) << c.name << " (swapped)";
        EXPECT_EQ(c.a.intersects(c.b), !c.expected.isEmpty()) << c.name;
    }
}

TEST(RectTest, Union) {
    const BinaryCase cases[] = {
        {"apart", {0, 0, 10, 10}, {20, 30, 5, 5}, {0, 0, 25, 35}},
        {"overlap", {0, 0, 10, 10}, {5, -5, 10, 10}, {0, -5, 15, 15}},
        {"empty adds nothing", {1, 2, 3, 4}, {100, 100, 0, 0}, {1, 2, 3, 4}},
        {"negative size", {10, 10, -10, -10}, {10, 10, 5, 5}, {0, 0, 15, 15}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.unionWith(c.b), c.expected) << c.name;
        EXPECT_EQ(c.b.unionWith(c.a), c.expected) << c.name << " (swapped)";
    }
}

TEST(RectTest, ContainsPointIsHalfOpen) {
    const Rect r{10, 20, 30, 40};
    const struct {
        Point point;
        bool inside;
    } cases[] = {
        {{10, 20}, true}, {{39.9, 59.9}, true}, {{40, 30}, false}, {{20, 60}, false}, {{9.9, 30}, false}, {{25, 35}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.contains(c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(RectTest, ContainsRect) {
    const Rect outer{0, 0, 100, 100};
    EXPECT_TRUE(outer.contains(Rect{0, 0, 100, 100}));
    EXPECT_TRUE(outer.contains(Rect{10, 10, 5, 5}));
    EXPECT_FALSE(outer.contains(Rect{90, 90, 20, 5}));
    EXPECT_FALSE(outer.contains(Rect{10, 10, 0, 0}));
}

TEST(RectTest, InsetAndOffset) {
    const Rect r{10, 10, 100, 50};
    EXPECT_EQ(r.offsetBy(5, -5), (Rect{15, 5, 100, 50}));
    EXPECT_EQ(r.insetBy(10, 5), (Rect{20, 15, 80, 40}));
    EXPECT_EQ(r.insetBy(-10, -5), (Rect{0, 5, 120, 60}));
    EXPECT_EQ(r.inset({1, 2, 3, 4}), (Rect{12, 11, 94, 46}));
    // Insets larger than the rectangle collapse it to its centre instead of turning it inside out.
    Rect collapsed = r.insetBy(60, 0);
    EXPECT_TRUE(collapsed.isEmpty());
    EXPECT_DOUBLE_EQ(collapsed.midX(), r.midX());
    EXPECT_EQ(collapsed.size.height, 50);
}

TEST(RectTest, Integral) {
    const struct {
        Rect in;
        Rect out;
    } cases[] = {
        {{0.5, 0.5, 1, 1}, {0, 0, 2, 2}},
        {{1, 2, 3, 4}, {1, 2, 3, 4}},
        {{-0.5, -1.2, 1.0, 0.4}, {-1, -2, 2, 2}},
        {{2.2, 3.7, 0, 0}, {2, 3, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.in.integral(), c.out) << c.in.description();
}

TEST(RectTest, EdgesAndStandardizing) {
    const Rect r{10, 20, -4, -6};
    EXPECT_EQ(r.minX(), 6);
    EXPECT_EQ(r.maxX(), 10);
    EXPECT_EQ(r.minY(), 14);
    EXPECT_EQ(r.maxY(), 20);
    EXPECT_EQ(r.width(), 4);
    EXPECT_EQ(r.standardized(), (Rect{6, 14, 4, 6}));
    EXPECT_EQ(r.center(), (Point{8, 17}));
    EXPECT_FALSE(r.isEmpty());
}

TEST(RectTest, ApplyingTransformGivesBoundingBox) {
    const Rect r{0, 0, 10, 20};
    EXPECT_EQ(r.applying(AffineTransform::translation(5, 6)), (Rect{5, 6, 10, 20}));
    EXPECT_EQ(r.applying(AffineTransform::scale(2, -1)), (Rect{0, -20, 20, 20}));
    Rect rotated = r.applying(AffineTransform::rotation(3.14159265358979323846 / 2));
    EXPECT_NEAR(rotated.minX(), -20, 1e-9);
    EXPECT_NEAR(rotated.width(), 20, 1e-9);
    EXPECT_NEAR(rotated.height(), 10, 1e-9);
}

} // namespace
} // namespace gfx
