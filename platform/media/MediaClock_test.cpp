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

}  // namespace
