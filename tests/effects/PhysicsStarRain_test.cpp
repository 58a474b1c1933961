// The star rain: items enter at a fixed pace, live at most 10 s and at most
// the limit at once, pause, resize, clear and tilt, with the world touched
// only on its own queue (this test also runs under ThreadSanitizer).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "app/Room/GiftEffect/QVFlyingGift.h"
#include "app/Room/GiftEffect/QVPhysicsEffectView.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Motion.h"
#include "platform/ui/Window.h"

namespace {

constexpr auto kTick = std::chrono::microseconds(16667);

class PhysicsStarRain : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = ui::Window::create({0, 0, 375, 667});
        rain_ = QVPhysicsEffectView::create({0, 0, 375, 667});
        window_->addSubview(rain_);
    }
    void TearDown() override {
        rain_->removeFromSuperview();
        rain_->waitForPhysics();
        settle();
    }
    // Runs what the physics queue handed back to the main thread.
    void settle() {
        rain_->waitForPhysics();
        clock_.advance(std::chrono::nanoseconds(0));
    }
    // `n` display frames of the window's link.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock_.advance(kTick);
            settle();
        }
    }

    base::ScopedVirtualClock clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<QVPhysicsEffectView> rain_;
};

TEST_F(PhysicsStarRain, ItemsEnterEveryFourthFrameAndFall) {
    for (int i = 0; i < 5; ++i) rain_->addStarFromMe(false);
    frames(3);
    EXPECT_EQ(rain_->liveCount(), 0u);  // three frame lengths make exactly 0.05 s
    frames(1);
    EXPECT_EQ(rain_->liveCount(), 1u);
    frames(4);
    EXPECT_EQ(rain_->liveCount(), 2u);
    ASSERT_EQ(rain_->itemViewCount(), 2u);
    auto first = rain_->itemViews().begin()->second;
    const double y = first->center().y;
    frames(30);
    EXPECT_GT(first->center().y, y);  // gravity pulls it down the screen
    EXPECT_GE(first->center().x, 0);
    EXPECT_LE(first->center().x, 375);
}

TEST_F(PhysicsStarRain, TheLimitAndTheLifeSpan) {
    rain_->setMaxGiftCount(3);
    for (int i = 0; i < 4; ++i) rain_->addStarFromMe(true);
    frames(4 * 3);
    EXPECT_EQ(rain_->liveCount(), 3u);
    auto oldest = rain_->itemViews().begin()->second;
    frames(4);  // the fourth enters; the next step fades the oldest
    EXPECT_EQ(rain_->liveCount(), 3u);
    EXPECT_EQ(rain_->itemViews().count(oldest->bodyID()), 0u);
    EXPECT_EQ(oldest->alpha(), 0);  // fading: the model is at its end
    frames(15);
    EXPECT_EQ(oldest->superview(), nullptr);
    // 10 s of simulated age and all are gone.
    frames(600);
    EXPECT_EQ(rain_->liveCount(), 0u);
    frames(15);
    EXPECT_EQ(rain_->subviews().size(), 0u);
}

TEST_F(PhysicsStarRain, OthersStopQueuingAtTheLimitAndOwnStarsGoFirst) {
    rain_->setMaxGiftCount(4);
    for (int i = 0; i < 6; ++i) rain_->addStarFromMe(false);
    EXPECT_EQ(rain_->waitingCount(), 4u);
    rain_->addStarFromMe(true);
    rain_->addStarFromMe(true);
    EXPECT_EQ(rain_->waitingCount(), 6u);
    frames(8);
    ASSERT_EQ(rain_->itemViewCount(), 2u);
    const auto own = ImageResource::imageForKey("phyx_star_special");
    ASSERT_NE(own, nullptr);
    for (const auto& [id, item] : rain_->itemViews()) EXPECT_EQ(item->image(), own);
}

TEST_F(PhysicsStarRain, PauseFreezesEverything) {
    ui::Motion::setSource([] { return ui::Acceleration{0.3, 0, -1}; });
    rain_->setMotionEnabled(true);
    rain_->addStarFromMe(true);
    frames(5);
    ASSERT_EQ(rain_->liveCount(), 1u);
    auto item = rain_->itemViews().begin()->second;
    rain_->addStarFromMe(true);
    rain_->setPause(true);
    const auto where = item->center();
    const auto gravity = rain_->gravity();
    rain_->motionHandle(0.5, 0.5, -1);
    frames(20);
    EXPECT_EQ(item->center(), where);
    EXPECT_EQ(rain_->liveCount(), 1u);
    EXPECT_EQ(rain_->waitingCount(), 1u);
    EXPECT_EQ(rain_->gravity(), gravity);
    rain_->setPause(false);
    frames(5);
    EXPECT_EQ(rain_->liveCount(), 2u);
    ui::Motion::setSource(nullptr);
}

TEST_F(PhysicsStarRain, TiltAndMotionSwitch) {
    struct Case {
        bool rotated;
        double x, y;
        gfx::Point gravity;
    } cases[] = {{false, 0.3, 0, {9.81 * 0.3, -2}}, {false, 0, -1, {0, -11.81}}, {true, 0.3, 0.5, {-9.81 * 0.5, 9.81 * 0.3 - 2}}};
    rain_->setMotionEnabled(true);
    for (const auto& c : cases) {
        rain_->setRotated(c.rotated);
        rain_->motionHandle(c.x, c.y, -1);
        rain_->waitForPhysics();
        EXPECT_NEAR(rain_->gravity().x, c.gravity.x, 1e-5);
        EXPECT_NEAR(rain_->gravity().y, c.gravity.y, 1e-5);
    }
    rain_->setMotionEnabled(false);
    rain_->waitForPhysics();
    EXPECT_EQ(rain_->gravity(), (gfx::Point{0, -9.81}));
    rain_->motionHandle(1, 1, -1);  // off: no effect
    rain_->waitForPhysics();
    EXPECT_EQ(rain_->gravity(), (gfx::Point{0, -9.81}));
}

TEST_F(PhysicsStarRain, ResizeClearAndTheWaitingStars) {
    rain_->addStarFromMe(true);
    frames(4);
    ASSERT_EQ(rain_->liveCount(), 1u);
    auto item = rain_->itemViews().begin()->second;
    rain_->setFrame({0, 0, 667, 375});
    rain_->layoutIfNeeded();
    EXPECT_EQ(rain_->worldBox(), (gfx::Size{667, 375}));
    EXPECT_EQ(rain_->liveCount(), 1u);

    for (int i = 0; i < 3; ++i) rain_->addStarFromMe(false);
    rain_->clearAllGifts();
    settle();
    EXPECT_EQ(rain_->liveCount(), 0u);
    EXPECT_EQ(item->superview(), nullptr);  // at once, no fade
    EXPECT_EQ(rain_->waitingCount(), 3u);
    frames(12);
    EXPECT_EQ(rain_->liveCount(), 3u);
}

TEST_F(PhysicsStarRain, TheWorldNeverStepsMoreBodiesThanItsLimit) {
    rain_->setMaxGiftCount(1000);
    EXPECT_LE(rain_->maxGiftCount(), QVPhysicsEffectView::kMostBodies);
    rain_->setMaxGiftCount(5);
    // Items placed straight in, between two steps, beyond the limit.
    for (int i = 0; i < 30; ++i) {
        auto item = QVFlyingGift::create();
        item->setFrame({0, 0, 20, 20});
        rain_->addGift(item);
    }
    settle();
    std::size_t most = 0;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        most = std::max(most, rain_->lastStepBodies());
    }
    EXPECT_GT(most, 0u);
    EXPECT_LE(most, 5u);
    EXPECT_LE(rain_->liveCount(), 5u);
}

TEST_F(PhysicsStarRain, OutOfTheWindowNothingEnters) {
    rain_->removeFromSuperview();
    EXPECT_FALSE(rain_->playing());
    auto lost = QVFlyingGift::create();
    rain_->addGift(lost);
    settle();
    EXPECT_EQ(rain_->liveCount(), 0u);
    EXPECT_EQ(lost->superview(), nullptr);
}

} // namespace
