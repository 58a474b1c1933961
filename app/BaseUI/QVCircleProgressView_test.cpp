#include "app/BaseUI/QVCircleProgressView.h"

#include <gtest/gtest.h>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/ShapeView.h"

namespace {

using namespace std::chrono_literals;

TEST(QVCircleProgressViewTest, ProgressIsClampedToTheUnitRange) {
    auto ring = QVCircleProgressView::create({0, 0, 60, 60});
    struct Case {
        double given;
        double stored;
    };
    for (const Case c : {Case{1.7, 1}, Case{-0.2, 0}, Case{0.4, 0.4}, Case{0, 0}, Case{1, 1}}) {
        ring->setProgress(c.given);
        EXPECT_DOUBLE_EQ(ring->progress(), c.stored) << c.given;
        EXPECT_DOUBLE_EQ(ring->currentDisplayProgress(), c.stored) << c.given;
    }
}

TEST(QVCircleProgressViewTest, AnimatedRisesContinueAndFallsRestartFromEmptyAtThreeSecondsARing) {
    base::ScopedVirtualClock clock;
    struct Case {
        double from;
        double to;
        double start;     // where the shown ring starts
        double seconds;   // how long it moves
    };
    for (const Case c : {Case{0.25, 0.75, 0.25, 1.5}, Case{0.75, 0.25, 0, 0.75}, Case{0, 1, 0, 3}}) {
        auto ring = QVCircleProgressView::create({0, 0, 60, 60}, 4, gfx::Color::fromRgb(0xff0000));
        ring->setProgress(c.from);
        ring->setProgress(c.to, true);
        EXPECT_DOUBLE_EQ(ring->progress(), c.to);
        EXPECT_NEAR(ring->currentDisplayProgress(), c.start, 1e-6) << c.from << "->" << c.to;
        clock.advance(base::fromSeconds(c.seconds / 2));
        EXPECT_NEAR(ring->currentDisplayProgress(), (c.start + c.to) / 2, 1e-6) << c.from << "->" << c.to;
        clock.advance(base::fromSeconds(c.seconds / 2 + 0.01));
        EXPECT_NEAR(ring->currentDisplayProgress(), c.to, 1e-6) << c.from << "->" << c.to;
    }
}

TEST(QVCircleProgressViewTest, AGivenDurationIsUsedAsIs) {
    base::ScopedVirtualClock clock;
    auto ring = QVCircleProgressView::create({0, 0, 60, 60});
    ring->setProgressWithDuration(0.5, 10);
    clock.advance(5s);
    EXPECT_NEAR(ring->currentDisplayProgress(), 0.25, 1e-6);
}

TEST(QVCircleProgressViewTest, TheRingsAreBuiltOnceWithTheirLooksAndColoursApplyAtOnce) {
    auto ring = QVCircleProgressView::create({0, 0, 80, 60}, 0.5, 6, gfx::Color::fromRgb(0x00ff00),
                                             gfx::Color::fromRgb(0xdddddd), gfx::Color::fromRgb(0x0000ff));
    const auto& track = *ring->backgroundLayer();
    const auto& bar = *ring->progressLayer();
    EXPECT_EQ(track.zPosition(), -1);
    EXPECT_EQ(bar.zPosition(), 1);
    EXPECT_EQ(track.lineCap(), gfx::LineCap::Round);
    EXPECT_EQ(bar.lineCap(), gfx::LineCap::Butt);
    EXPECT_EQ(track.strokeColor(), gfx::Color::fromRgb(0xdddddd));
    EXPECT_EQ(track.fillColor(), gfx::Color::fromRgb(0x0000ff));
    EXPECT_EQ(bar.strokeColor(), gfx::Color::fromRgb(0x00ff00));
    EXPECT_DOUBLE_EQ(bar.strokeEnd(), 0.5);
    // The circle fits the height: radius (60 − 6) / 2 about the middle.
    const gfx::Rect box = bar.path().bounds();
    EXPECT_NEAR(box.height(), 54, 0.5);
    EXPECT_NEAR(box.midX(), 40, 0.5);
    ring->setProgressStrokeColor(gfx::Color::fromRgb(0x123456));
    EXPECT_EQ(bar.strokeColor(), gfx::Color::fromRgb(0x123456));
    ring->setLineWidth(12);
    EXPECT_EQ(bar.lineWidth(), 6);
}

TEST(QVCircleProgressViewTest, TheCustomViewIsCentredAndMovedByHalfTheInsetDifference) {
    auto ring = QVCircleProgressView::create({0, 0, 60, 60});
    auto avatar = ui::View::create({0, 0, 40, 40});
    ring->setCustomView(avatar);
    ring->layoutIfNeeded();
    EXPECT_EQ(avatar->center(), (gfx::Point{30, 30}));
    ring->setCustomViewInsets({0, 6, 0, 0});
    EXPECT_EQ(avatar->center(), (gfx::Point{30, 30}));  // only at the next layout
    ring->setNeedsLayout();
    ring->layoutIfNeeded();
    EXPECT_EQ(avatar->center(), (gfx::Point{33, 30}));
    auto other = ui::View::create({0, 0, 10, 10});
    ring->setCustomView(other);
    EXPECT_EQ(avatar->superview(), nullptr);
    EXPECT_EQ(other->superview().get(), ring.get());
}

}  // namespace
