#include "platform/base/DisplayLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"

namespace base {
namespace {

using namespace std::chrono_literals;

TEST(DisplayLinkTest, TicksSixtyTimesASecondOnTheFrameGrid) {
    ScopedVirtualClock clock;
    const TimePoint start = Clock::now();
    std::vector<Duration> stamps;
    auto link = DisplayLink::create([&](DisplayLink& l) {
        stamps.push_back(l.timestamp() - start);
        EXPECT_EQ(l.timestamp(), Clock::now());
        EXPECT_EQ(l.targetTimestamp(), l.timestamp() + l.duration());
    });
    link->add(RunLoop::main(), RunLoopMode::Common);
    clock.advance(1s);
    ASSERT_EQ(stamps.size(), 60u);
    EXPECT_EQ(stamps.back(), 1s);  // the 60th frame lands exactly on the second
    EXPECT_EQ(stamps[29], 500ms);
    EXPECT_EQ(link->duration(), Duration(16'666'666));
    clock.advance(10s);
    EXPECT_EQ(stamps.size(), 660u);
    EXPECT_EQ(stamps.back(), 11s);  // no drift
    link->invalidate();
}

TEST(DisplayLinkTest, PausedLinkSkipsFramesAndResumesOnTheGrid) {
    ScopedVirtualClock clock;
    const TimePoint start = Clock::now();
    std::vector<Duration> stamps;
    auto link = DisplayLink::create([&](DisplayLink& l) { stamps.push_back(l.timestamp() - start); });
    link->add(RunLoop::main());
    clock.advance(100ms);  // frames 1 to 6
    link->setPaused(true);
    EXPECT_TRUE(link->isPaused());
    clock.advance(1s);
    EXPECT_EQ(stamps.size(), 6u);
    clock.advance(5ms);  // 1105 ms: between frames 66 and 67
    link->setPaused(false);
    clock.advance(20ms);
    ASSERT_EQ(stamps.size(), 7u);
    EXPECT_EQ(stamps.back(), Duration(1'116'666'666));  // frame 67
    link->invalidate();
}

TEST(DisplayLinkTest, InvalidateStopsItForGood) {
    ScopedVirtualClock clock;
    int ticks = 0;
    auto link = DisplayLink::create([&](DisplayLink& l) {
        if (++ticks == 3) l.invalidate();
    });
    link->add(RunLoop::main());
    clock.advance(1s);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(link->isValid());
    link->setPaused(false);
    link->add(RunLoop::main());
    clock.advance(1s);
    EXPECT_EQ(ticks, 3);
}

TEST(DisplayLinkTest, PreferredFrameRateIsCappedAtTheScreens) {
    const struct {
        int preferred;
        std::size_t ticksPerSecond;
    } cases[] = {{0, 60}, {30, 30}, {20, 20}, {120, 60}, {-5, 60}};
    for (const auto& c : cases) {
        ScopedVirtualClock clock;
        std::size_t ticks = 0;
        auto link = DisplayLink::create([&](DisplayLink&) { ++ticks; });
        link->setPreferredFramesPerSecond(c.preferred);
        link->add(RunLoop::main(), RunLoopMode::Common);
        clock.advance(1s);
        EXPECT_EQ(ticks, c.ticksPerSecond) << c.preferred;
        link->invalidate();
    }
}

TEST(DisplayLinkTest, DefaultModeLinkWaitsWhileTheLoopTracks) {
    ScopedVirtualClock clock;
    int ticks = 0;
    auto link = DisplayLink::create([&](DisplayLink&) { ++ticks; });
    link->add(RunLoop::main(), RunLoopMode::Default);
    RunLoop::main().post([&] { clock.advance(500ms); });
    RunLoop::main().runMode(RunLoopMode::Tracking, 0ns);
    EXPECT_EQ(ticks, 0);
    clock.advance(0ns);  // back in the default mode: one catch-up frame
    EXPECT_EQ(ticks, 1);
    link->invalidate();
}

struct Animator {
    int frames = 0;
    void step(DisplayLink&) { ++frames; }
};

TEST(DisplayLinkTest, TargetIsHeldWeakly) {
    ScopedVirtualClock clock;
    auto animator = std::make_shared<Animator>();
    auto link = DisplayLink::create(animator, &Animator::step);
    link->add(RunLoop::main());
    clock.advance(50ms);
    EXPECT_EQ(animator->frames, 3);
    std::weak_ptr<Animator> weak = animator;
    animator.reset();
    EXPECT_TRUE(weak.expired());
    clock.advance(50ms);
    EXPECT_FALSE(link->isValid());
}

} // namespace
} // namespace base
