#include "platform/gfx/AffineTransform.h"

#include <gtest/gtest.h>
#include <numbers>

namespace gfx {
namespace {

void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(AffineTransformTest, MapsPoints) {
    const struct {
        const char* name;
        AffineTransform transform;
        Point in;
        Point out;
    } cases[] = {
        {"identity", AffineTransform::identity(), {3, 4}, {3, 4}},
        {"translation", AffineTransform::translation(10, -2), {3, 4}, {13, 2}},
        {"scale", AffineTransform::scale(2, 3), {3, 4}, {6, 12}},
        {"quarter turn", AffineTransform::rotation(std::numbers::pi / 2), {1, 0}, {0, 1}},
        // Scaling then translating: the translation is not scaled.
        {"scale then translate", AffineTransform::scale(2, 2).concat(AffineTransform::translation(1, 1)), {3, 4}, {7, 9}},
        // translatedBy applies the translation before the existing scale, so it is scaled.
        {"translatedBy", AffineTransform::scale(2, 2).translatedBy(1, 1), {3, 4}, {8, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(c.transform.apply(c.in), c.out);
    }
}

TEST(AffineTransformTest, InverseUndoesTransform) {
    AffineTransform t = AffineTransform::rotation(0.7).scaledBy(2, 0.5).translatedBy(30, -12);
    auto inverse = t.inverted();
    ASSERT_TRUE(inverse.has_value());
    expectNear(inverse->apply(t.apply({5, 9})), {5, 9});
    EXPECT_FALSE(AffineTransform::scale(0, 1).inverted().has_value());
}

TEST(AffineTransformTest, SizesIgnoreTranslation) {
    AffineTransform t = AffineTransform::translation(100, 100).concat(AffineTransform::scale(2, 3));
    EXPECT_EQ(t.applyToSize(Size{4, 5}), (Size{8, 15}));
    EXPECT_TRUE(AffineTransform::identity().isIdentity());
    EXPECT_FALSE(t.isIdentity());
}

} // namespace
} // namespace gfx
