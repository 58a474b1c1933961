#include "platform/base/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"

namespace base {
namespace {

using namespace std::chrono_literals;

TEST(TimerTest, OneShotFiresAtItsTimeAndNotBefore) {
    ScopedVirtualClock clock;
    const TimePoint start = Clock::now();
    std::vector<Duration> firedAt;
    auto timer = Timer::scheduled(800ms, false, [&](Timer&) { firedAt.push_back(Clock::now() - start); });
    EXPECT_EQ(timer->fireDate(), start + 800ms);
    clock.advance(799ms);
    EXPECT_TRUE(firedAt.empty());
    EXPECT_TRUE(timer->isValid());
    clock.advance(5s);
    EXPECT_EQ(firedAt, std::vector<Duration>{800ms});
    EXPECT_FALSE(timer->isValid());
}

TEST(TimerTest, RepeatingTimerKeepsToItsGrid) {
    ScopedVirtualClock clock;
    const TimePoint start = Clock::now();
    std::vector<Duration> firedAt;
    auto timer = Timer::scheduled(1s, true, [&](Timer&) { firedAt.push_back(Clock::now() - start); });
    clock.advance(300ms);
    clock.advance(3s);  // crosses 1 s, 2 s and 3 s in one step
    clock.advance(700ms);
    timer->invalidate();
    clock.advance(5s);
    EXPECT_EQ(firedAt, (std::vector<Duration>{1s, 2s, 3s, 4s}));
}

TEST(TimerTest, LateRepeatingTimerDropsMissedFiringsWithoutDrift) {
    // Without the virtual clock stepping through them (the loop was busy),
    // missed firings collapse into one and the grid stays put.
    ScopedVirtualClock clock;
    const TimePoint start = Clock::now();
    int fired = 0;
    auto timer = Timer::create(1s, true, [&](Timer&) { ++fired; });
    std::thread([&] { clock.advance(3500ms); }).join();  // the main loop cannot fire from there
    RunLoop::main().addTimer(timer, RunLoopMode::Default);
    EXPECT_EQ(timer->fireDate(), start + 1s);
    RunLoop::main().runPending();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timer->fireDate(), start + 4s);
    timer->invalidate();
}

TEST(TimerTest, InvalidateInsideTheCallbackStopsARepeatingTimer) {
    ScopedVirtualClock clock;
    int fired = 0;
    auto timer = Timer::scheduled(100ms, true, [&](Timer& self) {
        if (++fired == 3) self.invalidate();
    });
    clock.advance(1s);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer->isValid());
}

TEST(TimerTest, DroppingTheCallersPointerDoesNotStopIt) {
    ScopedVirtualClock clock;
    int fired = 0;
    std::weak_ptr<Timer> weak = Timer::scheduled(100ms, true, [&](Timer&) { ++fired; });
    clock.advance(250ms);
    EXPECT_EQ(fired, 2);
    auto timer = weak.lock();
    ASSERT_TRUE(timer);  // the loop holds it
    timer->invalidate();
    timer.reset();
    EXPECT_TRUE(weak.expired());
}

struct Countdown {
    int ticks = 0;
    void tick(Timer&) { ++ticks; }
};

TEST(TimerTest, TargetIsHeldWeaklyAndItsDeathInvalidatesTheTimer) {
    ScopedVirtualClock clock;
    auto target = std::make_shared<Countdown>();
    std::weak_ptr<Countdown> weakTarget = target;
    auto timer = Timer::scheduled(1s, true, target, &Countdown::tick, RunLoopMode::Common);
    clock.advance(2s);
    EXPECT_EQ(target->ticks, 2);
    target.reset();
    EXPECT_TRUE(weakTarget.expired());
    clock.advance(1s);
    EXPECT_FALSE(timer->isValid());
}

TEST(TimerTest, FiresOnlyInTheModesItWasAddedIn) {
    const struct {
        RunLoopMode timerMode;
        RunLoopMode runningMode;
        bool fires;
    } cases[] = {
        {RunLoopMode::Default, RunLoopMode::Default, true},   {RunLoopMode::Default, RunLoopMode::Tracking, false},
        {RunLoopMode::Tracking, RunLoopMode::Default, false}, {RunLoopMode::Tracking, RunLoopMode::Tracking, true},
        {RunLoopMode::Common, RunLoopMode::Default, true},    {RunLoopMode::Common, RunLoopMode::Tracking, true},
    };
    for (const auto& c : cases) {
        ScopedVirtualClock clock;
        int fired = 0;
        auto timer = Timer::scheduled(1s, true, [&](Timer&) { ++fired; }, c.timerMode);
        // Advance from inside a run in the given mode, as a scroll view's
        // tracking loop would see time pass.
        RunLoop::main().post([&] { clock.advance(3s); });
        RunLoop::main().runMode(c.runningMode, 0ns);
        EXPECT_EQ(fired, c.fires ? 3 : 0) << static_cast<int>(c.timerMode) << " in " << static_cast<int>(c.runningMode);
        if (!c.fires) {
            // Held back, not lost: the next pass in a matching mode fires it once.
            RunLoop::main().runMode(c.timerMode == RunLoopMode::Tracking ? RunLoopMode::Tracking : RunLoopMode::Default,
                                    0ns);
            EXPECT_EQ(fired, 1);
        }
        timer->invalidate();
    }
}

TEST(TimerTest, AddingInASecondModeAddsThatMode) {
    ScopedVirtualClock clock;
    int fired = 0;
    auto timer = Timer::scheduled(1s, true, [&](Timer&) { ++fired; }, RunLoopMode::Default);
    RunLoop::main().addTimer(timer, RunLoopMode::Tracking);
    RunLoop::main().post([&] { clock.advance(2s); });
    RunLoop::main().runMode(RunLoopMode::Tracking, 0ns);
    EXPECT_EQ(fired, 2);
    timer->invalidate();
}

TEST(TimerTest, SetFireDateMovesTheNextFiring) {
    ScopedVirtualClock clock;
    const TimePoint start = Clock::now();
    std::vector<Duration> firedAt;
    auto timer = Timer::scheduled(1s, true, [&](Timer&) { firedAt.push_back(Clock::now() - start); });
    timer->setFireDate(start + 2500ms);
    clock.advance(4s);
    timer->invalidate();
    EXPECT_EQ(firedAt, (std::vector<Duration>{2500ms, 3500ms}));
}

TEST(TimerTest, FireRunsNowAndEndsAOneShot) {
    ScopedVirtualClock clock;
    int fired = 0;
    auto timer = Timer::scheduled(10s, false, [&](Timer&) { ++fired; });
    timer->fire();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid());
    clock.advance(20s);
    EXPECT_EQ(fired, 1);
}

TEST(TimerTest, TinyRepeatIntervalsAreRaised) {
    auto timer = Timer::create(0ns, true, [](Timer&) {});
    EXPECT_EQ(timer->interval(), 100us);
    EXPECT_EQ(Timer::create(0ns, false, [](Timer&) {})->interval(), 0ns);
}

TEST(TimerTest, EqualDeadlinesFireInTheOrderTheTimersWereAdded) {
    ScopedVirtualClock clock;
    std::vector<int> order;
    std::vector<std::shared_ptr<Timer>> timers;
    for (int i = 0; i < 4; ++i)
        timers.push_back(Timer::scheduled(1s, false, [&order, i](Timer&) { order.push_back(i); }));
    clock.advance(1s);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

} // namespace
} // namespace base
