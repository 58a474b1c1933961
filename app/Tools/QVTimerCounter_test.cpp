#include "app/Tools/QVTimerCounter.h"

#include <gtest/gtest.h>

#include "platform/base/MutableArray.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"

namespace {

using namespace std::chrono_literals;

// A counter whose action records how many ticks came.
struct CountedCounter {
    std::shared_ptr<QVTimerCounter> counter = QVTimerCounter::make();
    int ticks = 0;
    CountedCounter() {
        counter->setAction([this](QVTimerCounter&) { ++ticks; });
    }
};

TEST(QVTimerCounterTest, StartsDisabledWithItsDefaults) {
    auto counter = QVTimerCounter::make();
    EXPECT_FALSE(counter->enabled());
    EXPECT_EQ(counter->timeInterval(), 1.0);
    EXPECT_EQ(counter->count(), 0u);
    ASSERT_TRUE(counter->objects());
    EXPECT_EQ(counter->objects()->count(), 0u);
    EXPECT_FALSE(counter->userInfo());
}

TEST(QVTimerCounterTest, TicksEveryIntervalWhileEnabled) {
    base::ScopedVirtualClock clock;
    CountedCounter c;
    c.counter->setTimeInterval(2);
    clock.advance(5s);
    EXPECT_EQ(c.ticks, 0);  // not enabled

    c.counter->setEnabled(true);
    clock.advance(1999ms);
    EXPECT_EQ(c.ticks, 0);  // the first tick comes one interval after enabling
    clock.advance(1ms);
    EXPECT_EQ(c.ticks, 1);
    clock.advance(4s);
    EXPECT_EQ(c.ticks, 3);

    c.counter->setEnabled(false);
    clock.advance(10s);
    EXPECT_EQ(c.ticks, 3);
}

TEST(QVTimerCounterTest, EnablingTwiceMakesNoSecondTimer) {
    base::ScopedVirtualClock clock;
    CountedCounter c;
    c.counter->setEnabled(true);
    clock.advance(500ms);
    c.counter->setEnabled(true);  // neither a second timer nor a restart
    clock.advance(500ms);
    EXPECT_EQ(c.ticks, 1);
    clock.advance(1s);
    EXPECT_EQ(c.ticks, 2);
}

TEST(QVTimerCounterTest, IntervalChangesRestartTheTimerAndTinyOnesAreIgnored) {
    base::ScopedVirtualClock clock;
    CountedCounter c;
    c.counter->setEnabled(true);

    for (double ignored : {0.001, 0.0, -3.0}) {
        c.counter->setTimeInterval(ignored);
        EXPECT_EQ(c.counter->timeInterval(), 1.0) << ignored;
    }
    clock.advance(600ms);
    c.counter->setTimeInterval(1.0);  // the same value: no restart
    clock.advance(400ms);
    EXPECT_EQ(c.ticks, 1);

    clock.advance(600ms);
    c.counter->setTimeInterval(3);  // restart: the next tick is a full new interval away
    clock.advance(2999ms);
    EXPECT_EQ(c.ticks, 1);
    clock.advance(1ms);
    EXPECT_EQ(c.ticks, 2);
}

TEST(QVTimerCounterTest, TicksNeverTouchTheUsersFields) {
    base::ScopedVirtualClock clock;
    auto counter = QVTimerCounter::make();
    counter->setCount(7);
    counter->setUserInfo(base::String::make("room"));
    counter->setEnabled(true);
    clock.advance(3s);  // no action: nothing happens
    EXPECT_EQ(counter->count(), 7u);

    std::uint64_t seen = 0;
    counter->setAction([&](QVTimerCounter& self) { seen = self.count(); });
    counter->setCount(12);  // likes tapped between ticks
    clock.advance(1s);
    EXPECT_EQ(seen, 12u);
    EXPECT_EQ(counter->count(), 12u);
}

TEST(QVTimerCounterTest, GoingAwayStopsTheTimer) {
    base::ScopedVirtualClock clock;
    int ticks = 0;
    auto counter = QVTimerCounter::make();
    std::weak_ptr<QVTimerCounter> watch = counter;
    counter->setAction([&](QVTimerCounter&) { ++ticks; });
    counter->setEnabled(true);
    clock.advance(1s);
    EXPECT_EQ(ticks, 1);
    counter.reset();
    EXPECT_TRUE(watch.expired());  // the timer did not keep it
    clock.advance(5s);
    EXPECT_EQ(ticks, 1);
}

} // namespace
