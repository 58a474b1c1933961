#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"

namespace base {
namespace {

using namespace std::chrono_literals;

TEST(ClockTest, FromSecondsConvertsTheSystemsSecondValues) {
    const struct {
        double seconds;
        Duration expected;
    } cases[] = {
        {0.25, 250ms}, {1.0, 1s}, {0.01, 10ms}, {1.25, 1250ms}, {30, 30s}, {0, 0ns}, {-2, 0ns},
    };
    for (const auto& c : cases) EXPECT_EQ(fromSeconds(c.seconds), c.expected) << c.seconds;
    EXPECT_EQ(fromSeconds(std::numeric_limits<double>::quiet_NaN()), 0ns);
    EXPECT_DOUBLE_EQ(toSeconds(1500ms), 1.5);
}

TEST(ClockTest, RealClockMovesAndWakesAtTheDeadlineItself) {
    Clock& clock = Clock::current();
    const TimePoint before = clock.monotonicNow();
    EXPECT_FALSE(clock.timeZone().empty());
    const TimePoint deadline = before + 5s;
    EXPECT_EQ(clock.wakeTimeFor(deadline), deadline);
    EXPECT_GE(clock.monotonicNow(), before);
}

TEST(ClockTest, VirtualClockOnlyMovesWhenAdvanced) {
    ScopedVirtualClock clock;
    const TimePoint start = Clock::now();
    const WallTime wallStart = Clock::wallClockNow();
    std::this_thread::yield();
    EXPECT_EQ(Clock::now(), start);
    clock.advance(1500ms);
    EXPECT_EQ(Clock::now() - start, 1500ms);
    EXPECT_EQ(Clock::wallClockNow() - wallStart, 1500ms);
    clock.advance(-3s);  // ignored
    EXPECT_EQ(Clock::now() - start, 1500ms);
    EXPECT_FALSE(Clock::current().wakeTimeFor(Clock::now() + 1s).has_value());
}

TEST(ClockTest, VirtualWallTimeAndZoneAreSettable) {
    ScopedVirtualClock clock;
    EXPECT_EQ(Clock::current().timeZone(), "UTC");
    clock->setTimeZone("Asia/Shanghai");
    EXPECT_EQ(Clock::current().timeZone(), "Asia/Shanghai");

    const WallTime noon = std::chrono::sys_days(std::chrono::year{2016} / 5 / 1) + 12h;
    const TimePoint monotonic = Clock::now();
    clock->setWallTime(noon);
    EXPECT_EQ(Clock::wallClockNow(), noon);
    EXPECT_EQ(Clock::now(), monotonic);  // the monotonic timeline is untouched
    clock.advance(90s);
    EXPECT_EQ(Clock::wallClockNow(), noon + 90s);
}

TEST(ClockTest, ScopedVirtualClockPutsThePreviousClockBack) {
    Clock* real = &Clock::current();
    {
        ScopedVirtualClock outer;
        EXPECT_EQ(&Clock::current(), &outer.clock());
        {
            ScopedVirtualClock inner;
            EXPECT_EQ(&Clock::current(), &inner.clock());
        }
        EXPECT_EQ(&Clock::current(), &outer.clock());
    }
    EXPECT_EQ(&Clock::current(), real);
}

} // namespace
} // namespace base
