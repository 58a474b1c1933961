#include "platform/base/Semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Once.h"
#include "platform/base/ScopedVirtualClock.h"

namespace base {
namespace {

using namespace std::chrono_literals;

TEST(SemaphoreTest, CountsSignalsAndWaits) {
    Semaphore semaphore(2);
    EXPECT_TRUE(semaphore.wait(0ns));
    EXPECT_TRUE(semaphore.wait(0ns));
    EXPECT_FALSE(semaphore.wait(0ns));
    EXPECT_FALSE(semaphore.signal());  // nobody was waiting
    EXPECT_TRUE(semaphore.wait(0ns));
}

TEST(SemaphoreTest, TimedWaitEndsOnTheVirtualClock) {
    ScopedVirtualClock clock;
    Semaphore semaphore;
    std::atomic<int> result{-1};
    const TimePoint deadline = clock.now() + 20s;
    std::thread waiter([&] { result = semaphore.waitUntil(deadline) ? 1 : 0; });
    clock.advance(19s);
    EXPECT_EQ(result.load(), -1);
    clock.advance(1s);
    waiter.join();
    EXPECT_EQ(result.load(), 0);
    // The time-out left the count alone.
    semaphore.signal();
    EXPECT_TRUE(semaphore.wait(0ns));
}

TEST(SemaphoreTest, SignalWakesAWaiterBeforeItsTimeOut) {
    ScopedVirtualClock clock;
    Semaphore semaphore;
    std::atomic<int> result{-1};
    std::thread waiter([&] { result = semaphore.wait(20s) ? 1 : 0; });
    semaphore.signal();
    waiter.join();
    EXPECT_EQ(result.load(), 1);
    EXPECT_FALSE(semaphore.wait(0ns));
}

TEST(SemaphoreTest, CopiesShareOneCount) {
    Semaphore semaphore;
    std::thread([copy = semaphore]() mutable { copy.signal(); }).join();
    EXPECT_TRUE(semaphore.wait(0ns));
}

// A waiter may destroy its semaphore the moment it wakes, while the thread
// that signalled holds only a reference (ThreadSanitizer and AddressSanitizer
// catch a signal that still touches the semaphore after unlocking).
TEST(SemaphoreTest, WaiterMayDestroyTheSemaphoreAsSoonAsItWakes) {
    for (int round = 0; round < 300; ++round) {
        std::optional<Semaphore> semaphore(std::in_place);
        std::thread signaller([&target = *semaphore] { target.signal(); });
        semaphore->wait();
        semaphore.reset();
        signaller.join();
    }
}

TEST(OnceTest, RunsOnceWhicheverThreadComesFirst) {
    OnceFlag flag;
    std::atomic<int> runs{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { dispatchOnce(flag, [&] { ++runs; }); });
    for (auto& thread : threads) thread.join();
    dispatchOnce(flag, [&] { ++runs; });
    EXPECT_EQ(runs.load(), 1);
}

} // namespace
} // namespace base
