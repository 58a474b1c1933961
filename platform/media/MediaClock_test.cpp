#include "platform/media/MediaClock.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(MediaClock, RunsFromItsAnchorUpToItsLimitAndFreezes) {
    media::MediaClock clock;
    base::TimePoint t0{std::chrono::seconds(100)};
    EXPECT_FALSE(clock.now(t0).has_value());

    clock.set(5.0, t0, true, 5.5);
    EXPECT_DOUBLE_EQ(*clock.now(t0 + 200ms), 5.2);
    EXPECT_DOUBLE_EQ(*clock.now(t0 + 900ms), 5.5);  // the sound handed over ends there
    EXPECT_DOUBLE_EQ(*clock.now(t0 - 1s), 5.0);     // never before its anchor

    clock.freeze(t0 + 300ms);
    EXPECT_FALSE(clock.isRunning());
    EXPECT_DOUBLE_EQ(*clock.now(t0 + 5s), 5.3);

    clock.set(9.0, t0 + 5s, true);
    EXPECT_DOUBLE_EQ(*clock.now(t0 + 6s), 10.0);
    clock.invalidate();
    EXPECT_FALSE(clock.now(t0 + 6s).has_value());
}

TEST(MediaClock, ReleasedItRunsOnFromWhereItStandsWithoutLimit) {
    media::MediaClock clock;
    base::TimePoint t0{std::chrono::seconds(100)};
    clock.release(t0);
    EXPECT_FALSE(clock.now(t0).has_value()) << "nothing to release before it was set";

    clock.set(5.0, t0, true, 5.5);
    clock.release(t0 + 1s);  // held at the end of the sound since t0 + 0.5 s
    EXPECT_TRUE(clock.isRunning());
    EXPECT_DOUBLE_EQ(*clock.now(t0 + 1s), 5.5);
    EXPECT_DOUBLE_EQ(*clock.now(t0 + 3s), 7.5);
    clock.release(t0 + 2s);  // already free: it keeps its anchor
    EXPECT_DOUBLE_EQ(*clock.now(t0 + 3s), 7.5);

    clock.freeze(t0 + 3s);
    clock.release(t0 + 4s);
    EXPECT_DOUBLE_EQ(*clock.now(t0 + 5s), 8.5);
}

}  // namespace
