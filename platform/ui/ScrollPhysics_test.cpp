#include "platform/ui/ScrollPhysics.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

// Runs a motion at `fps` until it rests; returns the largest offset it reached.
double runToRest(ScrollAxisMotion& motion, double fps, double* lowest = nullptr) {
    double highest = motion.offset();
    double low = motion.offset();
    for (int i = 0; i < int(fps * 30) && motion.isMoving(); ++i) {
        motion.advance(1 / fps);
        highest = std::max(highest, motion.offset());
        low = std::min(low, motion.offset());
    }
    if (lowest) *lowest = low;
    return highest;
}

TEST(ScrollPhysicsTest, RubberBandGivesLessThanTheDragAndNeverTheWholeView) {
    for (double overshoot : {1.0, 50.0, 200.0, 5000.0}) {
        double moved = rubberBandDistance(overshoot, 600);
        EXPECT_GT(moved, 0);
        EXPECT_LT(moved, overshoot);
        EXPECT_LT(moved, 600);
        EXPECT_DOUBLE_EQ(rubberBandDistance(-overshoot, 600), -moved);
    }
    EXPECT_LT(rubberBandDistance(100, 600), rubberBandDistance(200, 600));
    ScrollRange range{-64, 1000};
    EXPECT_DOUBLE_EQ(rubberBandedOffset(500, range, 600), 500);
    EXPECT_GT(rubberBandedOffset(-164, range, 600), -164);
    EXPECT_LT(rubberBandedOffset(-164, range, 600), -64);
    for (double offset : {-300.0, -70.0, 500.0, 1100.0})
        EXPECT_NEAR(rubberBandedOffset(unbandedOffset(offset, range, 600), range, 600), offset, 1e-9);
}

TEST(ScrollPhysicsTest, DecelerationRestsWhereItSaidWhateverTheFrameRate) {
    struct Case {
        double velocity;
        double rate;
    };
    for (Case c : {Case{2000, ScrollAxisMotion::kNormalDecelerationRate},
                   Case{-1500, ScrollAxisMotion::kNormalDecelerationRate},
                   Case{2000, ScrollAxisMotion::kFastDecelerationRate}}) {
        ScrollRange range{-1e6, 1e6};
        double predicted = ScrollAxisMotion::restingOffset(0, c.velocity, c.rate);
        for (double fps : {60.0, 120.0, 7.0}) {
            auto motion = ScrollAxisMotion::decelerating(0, c.velocity, c.rate, range, true);
            EXPECT_DOUBLE_EQ(motion.target(), predicted);
            runToRest(motion, fps);
            EXPECT_FALSE(motion.isMoving());
            EXPECT_NEAR(motion.offset(), predicted, 1e-6) << c.velocity << " at " << fps;
        }
    }
    // Fast deceleration goes a fraction of the way.
    EXPECT_LT(ScrollAxisMotion::restingOffset(0, 2000, ScrollAxisMotion::kFastDecelerationRate),
              ScrollAxisMotion::restingOffset(0, 2000, ScrollAxisMotion::kNormalDecelerationRate) / 3);
}

TEST(ScrollPhysicsTest, RunningPastAnEdgeBouncesBackOntoIt) {
    ScrollRange range{0, 1000};
    auto motion = ScrollAxisMotion::decelerating(900, 3000, ScrollAxisMotion::kNormalDecelerationRate, range, true);
    EXPECT_DOUBLE_EQ(motion.target(), 1000);
    double highest = runToRest(motion, 60);
    EXPECT_GT(highest, 1000);       // it went past ...
    EXPECT_LT(highest, 1000 + 150);  // ... not far ...
    EXPECT_DOUBLE_EQ(motion.offset(), 1000);  // ... and came back to the edge

    auto stiff = ScrollAxisMotion::decelerating(900, 3000, ScrollAxisMotion::kNormalDecelerationRate, range, false);
    EXPECT_DOUBLE_EQ(runToRest(stiff, 60), 1000);  // no bounce: stops at the edge
    EXPECT_DOUBLE_EQ(stiff.offset(), 1000);

    // Let go past the top: springs back without passing the edge.
    double lowest = 0;
    auto pulled = ScrollAxisMotion::decelerating(-120, 0, ScrollAxisMotion::kNormalDecelerationRate, range, true);
    EXPECT_TRUE(pulled.isBouncing());
    double top = runToRest(pulled, 60, &lowest);
    EXPECT_LE(top, 0);
    EXPECT_GE(lowest, -120);
    EXPECT_DOUBLE_EQ(pulled.offset(), 0);
}

TEST(ScrollPhysicsTest, ASpringLandsOnItsTargetWithoutPassingIt) {
    for (double velocity : {0.0, 500.0, 5000.0, -5000.0}) {
        auto motion = ScrollAxisMotion::springing(0, velocity, 320, ScrollAxisMotion::kPagingStiffness);
        double lowest = 0;
        double highest = runToRest(motion, 60, &lowest);
        EXPECT_LE(highest, 320.0 + 1e-9) << velocity;
        EXPECT_GE(lowest, velocity < 0 ? -1e9 : 0.0);
        EXPECT_DOUBLE_EQ(motion.offset(), 320);
    }
}

} // namespace
} // namespace ui
