#include "platform/gfx/Transform3D.h"

#include <gtest/gtest.h>

#include <numbers>

namespace gfx {
namespace {

constexpr double kTransformPi = std::numbers::pi;

void expectPointNear(std::optional<Point> actual, Point expected) {
    ASSERT_TRUE(actual);
    EXPECT_NEAR(actual->x, expected.x, 1e-9);
    EXPECT_NEAR(actual->y, expected.y, 1e-9);
}

TEST(Transform3D, RotationAboutZMatchesTheAffineRotation) {
    Transform3D turn = Transform3D::rotation(kTransformPi / 2, 0, 0, 1);
    EXPECT_TRUE(turn.isAffine());
    AffineTransform affine = AffineTransform::rotation(kTransformPi / 2);
    EXPECT_NEAR(turn.affine().a, affine.a, 1e-12);
    EXPECT_NEAR(turn.affine().b, affine.b, 1e-12);
    EXPECT_NEAR(turn.affine().c, affine.c, 1e-12);
    expectPointNear(turn.project({1, 0}), affine.apply({1, 0}));
}

TEST(Transform3D, ConcatAppliesLeftThenRight) {
    Transform3D t = Transform3D::scale(2, 3).concat(Transform3D::translation(10, 20));
    expectPointNear(t.project({1, 1}), {12, 23});
    expectPointNear(Transform3D::translation(10, 20).scaledBy(2, 3).project({1, 1}), {12, 23});
    expectPointNear(Transform3D::fromAffine(AffineTransform::translation(1, 2)).project({0, 0}), {1, 2});
}

TEST(Transform3D, PerspectiveShrinksWhatTurnsAway) {
    Transform3D t = Transform3D::rotation(kTransformPi / 4, 0, 1, 0).concat(Transform3D::perspective(100));
    EXPECT_FALSE(t.isAffine());
    auto near = t.project({-10, 10}), far = t.project({10, 10});
    ASSERT_TRUE(near && far);
    // One side comes toward the eye and looks bigger than the other.
    EXPECT_NE(std::abs(near->y), std::abs(far->y));
    // Behind the eye nothing projects.
    Transform3D behind = Transform3D::rotation(kTransformPi / 2, 0, 1, 0).concat(Transform3D::perspective(5));
    EXPECT_FALSE(behind.project({-10, 0}));
}

TEST(Transform3D, InverseUndoesAndSingularHasNone) {
    Transform3D t = Transform3D::rotation(0.7, 1, 2, 3).concat(Transform3D::perspective(300)).translatedBy(4, 5, 6);
    auto inverse = t.inverted();
    ASSERT_TRUE(inverse);
    Transform3D product = t.concat(*inverse);
    const Transform3D id = Transform3D::identity();
    const double actual[] = {product.m11, product.m12, product.m13, product.m14, product.m21, product.m22,
                             product.m23, product.m24, product.m31, product.m32, product.m33, product.m34,
                             product.m41, product.m42, product.m43, product.m44};
    const double expected[] = {id.m11, id.m12, id.m13, id.m14, id.m21, id.m22, id.m23, id.m24,
                               id.m31, id.m32, id.m33, id.m34, id.m41, id.m42, id.m43, id.m44};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << i;
    EXPECT_FALSE(Transform3D::scale(0, 1).inverted());
    EXPECT_TRUE(Transform3D::rotation(1, 0, 0, 0).isIdentity());
}

} // namespace
} // namespace gfx
