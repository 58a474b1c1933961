#include "platform/base/DispatchGroup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "platform/base/DispatchQueue.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/Semaphore.h"

namespace base {
namespace {

using namespace std::chrono_literals;

constexpr Duration kGroupGuard = 10s;  // only reached when something is broken

TEST(DispatchGroupTest, NotifyRunsOnTheQueueAfterTheLastTaskLeaves) {
    DispatchGroup group;
    std::atomic<int> finished{0};
    int finishedWhenNotified = -1;
    bool notifiedOnMain = false;
    Semaphore gate;
    for (int i = 0; i < 5; ++i)
        DispatchQueue::global().async(group, [=, &finished]() mutable {
            gate.wait();
            ++finished;
        });
    group.notify(DispatchQueue::main(), [&] {
        finishedWhenNotified = finished.load();
        notifiedOnMain = RunLoop::isMainThread();
    });
    RunLoop::main().runPending();
    EXPECT_EQ(finishedWhenNotified, -1);
    for (int i = 0; i < 5; ++i) gate.signal();
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return finishedWhenNotified != -1; }, kGroupGuard));
    EXPECT_EQ(finishedWhenNotified, 5);
    EXPECT_TRUE(notifiedOnMain);
}

TEST(DispatchGroupTest, NotifyOnAnEmptyGroupRunsAtOnce) {
    DispatchGroup group;
    bool notified = false;
    group.notify(DispatchQueue::main(), [&] { notified = true; });
    RunLoop::main().runPending();
    EXPECT_TRUE(notified);
}

TEST(DispatchGroupTest, WaitTimesOutOnTheVirtualClockAndSucceedsOnceEmpty) {
    ScopedVirtualClock clock;
    DispatchGroup group;
    group.enter();
    std::atomic<int> result{-1};
    const TimePoint deadline = clock.now() + 2s;
    std::thread waiter([&] { result = group.waitUntil(deadline) ? 1 : 0; });
    clock.advance(1999ms);
    EXPECT_EQ(result.load(), -1);  // still waiting: no real time counts
    clock.advance(1ms);
    waiter.join();
    EXPECT_EQ(result.load(), 0);

    std::thread secondWaiter([&] { result = group.wait(2s) ? 1 : 0; });
    group.leave();
    secondWaiter.join();
    EXPECT_EQ(result.load(), 1);
    EXPECT_TRUE(group.wait(0ns));
}

TEST(DispatchGroupTest, UnbalancedLeaveIsIgnored) {
    DispatchGroup group;
    group.leave();
    group.enter();
    EXPECT_FALSE(group.wait(0ns));
    group.leave();
    EXPECT_TRUE(group.wait(0ns));
}

TEST(DispatchGroupTest, CopiesShareOneGroup) {
    DispatchGroup group;
    DispatchGroup copy = group;
    copy.enter();
    EXPECT_FALSE(group.wait(0ns));
    copy.leave();
    EXPECT_TRUE(group.wait(0ns));
}

// A waiter may destroy its group the moment the last task leaves, while
// the leaving thread holds only a reference.
TEST(DispatchGroupTest, WaiterMayDestroyTheGroupAsSoonAsItIsEmpty) {
    for (int round = 0; round < 300; ++round) {
        std::optional<DispatchGroup> group(std::in_place);
        group->enter();
        std::thread task([&target = *group] { target.leave(); });
        group->wait();
        group.reset();
        task.join();
    }
}

} // namespace
} // namespace base
