#include "platform/base/DispatchQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/DispatchGroup.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/Semaphore.h"

namespace base {
namespace {

using namespace std::chrono_literals;

constexpr Duration kQueueGuard = 10s;  // only reached when something is broken

TEST(DispatchQueueTest, SerialQueueRunsTasksInOrderOneAtATime) {
    auto queue = DispatchQueue::createSerial("com.quenvar.test.serial");
    constexpr int kTasks = 500;
    std::vector<int> order;  // touched only by the queue's tasks
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    DispatchGroup group;
    for (int i = 0; i < kTasks; ++i)
        queue->async(group, [&, i] {
            if (running.fetch_add(1) != 0) ++overlaps;
            order.push_back(i);
            std::this_thread::yield();
            running.fetch_sub(1);
        });
    ASSERT_TRUE(group.wait(kQueueGuard));
    EXPECT_EQ(overlaps.load(), 0);
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kTasks));
    for (int i = 0; i < kTasks; ++i) EXPECT_EQ(order[i], i);
}

TEST(DispatchQueueTest, SerialQueueStaysExclusiveUnderPostsFromManyThreads) {
    auto queue = DispatchQueue::createSerial("com.quenvar.test.exclusive");
    constexpr int kThreads = 4;
    constexpr int kPerThread = 100;
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    std::vector<std::vector<int>> seen(kThreads);
    DispatchGroup group;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                queue->async(group, [&, t, i] {
                    if (running.fetch_add(1) != 0) ++overlaps;
                    seen[t].push_back(i);
                    running.fetch_sub(1);
                });
        });
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(group.wait(kQueueGuard));
    EXPECT_EQ(overlaps.load(), 0);
    for (const auto& perThread : seen) {
        ASSERT_EQ(perThread.size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(perThread[i], i);
    }
}

TEST(DispatchQueueTest, QueueOutlivesTheCallersPointerWhileItHasWork) {
    std::atomic<int> ran{0};
    DispatchGroup group;
    {
        auto queue = DispatchQueue::createSerial("com.quenvar.test.dropped");
        for (int i = 0; i < 10; ++i) queue->async(group, [&] { ++ran; });
    }
    ASSERT_TRUE(group.wait(kQueueGuard));
    EXPECT_EQ(ran.load(), 10);
}

TEST(DispatchQueueTest, MainQueueRunsOnTheMainLoopInOrder) {
    std::vector<int> order;
    for (int i = 0; i < 3; ++i)
        DispatchQueue::main().async([&order, i] {
            EXPECT_TRUE(RunLoop::isMainThread());
            EXPECT_TRUE(DispatchQueue::main().isCurrent());
            order.push_back(i);
        });
    std::thread([&] {
        DispatchQueue::main().async([&order] { order.push_back(3); });
    }).join();
    EXPECT_TRUE(order.empty());  // a later turn, never inline
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return order.size() == 4; }, kQueueGuard));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(DispatchQueueTest, GlobalQueuesRunTasksConcurrently) {
    // Each task waits for the other, so they only finish if they overlap.
    Semaphore first;
    Semaphore second;
    DispatchGroup group;
    std::atomic<bool> bothFinished{true};
    DispatchQueue::global(QualityOfService::UserInitiated).async(group, [=, &bothFinished]() mutable {
        second.signal();
        if (!first.wait(kQueueGuard)) bothFinished = false;
    });
    DispatchQueue::global(QualityOfService::Background).async(group, [=, &bothFinished]() mutable {
        first.signal();
        if (!second.wait(kQueueGuard)) bothFinished = false;
    });
    ASSERT_TRUE(group.wait(kQueueGuard));
    EXPECT_TRUE(bothFinished.load());
}

TEST(DispatchQueueTest, GlobalQueuesHaveOneQueuePerQuality) {
    EXPECT_EQ(&DispatchQueue::global(), &DispatchQueue::global(QualityOfService::Default));
    EXPECT_NE(&DispatchQueue::global(QualityOfService::Utility), &DispatchQueue::global(QualityOfService::Background));
    EXPECT_EQ(DispatchQueue::global(QualityOfService::Utility).qualityOfService(), QualityOfService::Utility);
    EXPECT_EQ(DispatchQueue::global().kind(), DispatchQueue::Kind::Concurrent);
}

TEST(DispatchQueueTest, SyncRunsOnTheQueueAndWaits) {
    auto queue = DispatchQueue::createSerial("com.quenvar.test.sync");
    std::atomic<bool> earlierDone{false};
    queue->async([&] { earlierDone = true; });
    bool sawEarlier = false;
    bool onQueue = false;
    EXPECT_TRUE(queue->sync([&] {
        sawEarlier = earlierDone.load();
        onQueue = queue->isCurrent();
    }));
    EXPECT_TRUE(sawEarlier);
    EXPECT_TRUE(onQueue);
}

TEST(DispatchQueueTest, SyncOntoTheMainQueueFromABackgroundThread) {
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        EXPECT_TRUE(DispatchQueue::main().sync([&] { ranOnMain = RunLoop::isMainThread(); }));
        returned = true;
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return returned.load(); }, kQueueGuard));
    worker.join();
    EXPECT_TRUE(ranOnMain);
}

TEST(DispatchQueueTest, SyncThatWouldDeadlockIsRefused) {
    auto serial = DispatchQueue::createSerial("com.quenvar.test.self");
    auto other = DispatchQueue::createSerial("com.quenvar.test.other");

    // Onto the main queue from the main thread.
    bool ran = false;
    EXPECT_FALSE(DispatchQueue::main().sync([&] { ran = true; }));
    EXPECT_FALSE(ran);

    // Onto a serial queue from its own task, directly and through another
    // queue's sync.
    std::atomic<int> refusals{0};
    std::atomic<int> ranInside{0};
    EXPECT_TRUE(serial->sync([&] {
        if (!serial->sync([&] { ++ranInside; })) ++refusals;
        EXPECT_TRUE(other->sync([&] {
            if (!serial->sync([&] { ++ranInside; })) ++refusals;
            // The main thread is blocked in the outer sync as well.
            if (!DispatchQueue::main().sync([&] { ++ranInside; })) ++refusals;
        }));
    }));
    EXPECT_EQ(refusals.load(), 3);
    EXPECT_EQ(ranInside.load(), 0);

    // A concurrent queue may sync onto itself: its tasks do not wait for each other.
    bool nested = false;
    EXPECT_TRUE(
        DispatchQueue::global().sync([&] { EXPECT_TRUE(DispatchQueue::global().sync([&] { nested = true; })); }));
    EXPECT_TRUE(nested);
}

TEST(DispatchQueueTest, SpecificsAreReadForTheCurrentQueue) {
    static const int kQueueKey = 0;
    auto queue = DispatchQueue::createSerial("com.quenvar.test.specific");
    const int marker = 7;
    queue->setSpecific(&kQueueKey, &marker);
    EXPECT_EQ(queue->specific(&kQueueKey), &marker);
    EXPECT_EQ(DispatchQueue::getSpecific(&kQueueKey), nullptr);  // main thread: the main queue has none

    const void* inside = nullptr;
    const void* insideOther = &marker;
    auto other = DispatchQueue::createSerial("com.quenvar.test.plain");
    queue->sync([&] {
        inside = DispatchQueue::getSpecific(&kQueueKey);
        other->sync([&] { insideOther = DispatchQueue::getSpecific(&kQueueKey); });
    });
    EXPECT_EQ(inside, &marker);
    EXPECT_EQ(insideOther, nullptr);

    queue->setSpecific(&kQueueKey, nullptr);
    EXPECT_EQ(queue->specific(&kQueueKey), nullptr);
}

TEST(DispatchQueueTest, LabelsAndCurrentQueue) {
    auto queue = DispatchQueue::createSerial("com.korvu.QuenVar.live.uploadQueue");
    EXPECT_EQ(queue->label(), "com.korvu.QuenVar.live.uploadQueue");
    EXPECT_EQ(DispatchQueue::current(), &DispatchQueue::main());
    std::string seen;
    queue->sync([&] { seen = DispatchQueue::current()->label(); });
    EXPECT_EQ(seen, queue->label());
    DispatchQueue* fromPlainThread = &DispatchQueue::main();
    std::thread([&] { fromPlainThread = DispatchQueue::current(); }).join();
    EXPECT_EQ(fromPlainThread, nullptr);
}

TEST(DispatchQueueTest, AfterOnTheMainQueueFiresAtItsVirtualTime) {
    ScopedVirtualClock clock;
    const TimePoint start = Clock::now();
    std::vector<std::pair<int, Duration>> fired;
    DispatchQueue::main().after(2s, [&] { fired.emplace_back(2, Clock::now() - start); });
    DispatchQueue::main().after(250ms, [&] { fired.emplace_back(0, Clock::now() - start); });
    DispatchQueue::main().after(1s, [&] { fired.emplace_back(1, Clock::now() - start); });
    DispatchQueue::main().after(1s, [&] { fired.emplace_back(11, Clock::now() - start); });
    RunLoop::main().runPending();
    clock.advance(249ms);
    EXPECT_TRUE(fired.empty());
    clock.advance(1s);
    EXPECT_EQ(fired, (std::vector<std::pair<int, Duration>>{{0, 250ms}, {1, 1s}, {11, 1s}}));
    clock.advance(751ms);
    EXPECT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired.back(), (std::pair<int, Duration>{2, 2s}));
}

TEST(DispatchQueueTest, AfterInterleavesWithTimersInTimeOrder) {
    ScopedVirtualClock clock;
    std::vector<std::string> order;
    DispatchQueue::main().after(1500ms, [&] { order.push_back("after 1.5"); });
    RunLoop::main().performAfter(this, 1s, [&] { order.push_back("perform 1"); });
    RunLoop::main().performAfter(this, 2s, [&] { order.push_back("perform 2"); });
    clock.advance(3s);
    EXPECT_EQ(order, (std::vector<std::string>{"perform 1", "after 1.5", "perform 2"}));
}

TEST(DispatchQueueTest, AfterOnABackgroundQueueWaitsForVirtualTime) {
    ScopedVirtualClock clock;
    auto queue = DispatchQueue::createSerial("com.quenvar.test.after");
    Semaphore done;
    std::atomic<bool> ran{false};
    queue->after(5s, [=, &ran]() mutable {
        ran = true;
        done.signal();
    });
    clock.advance(4999ms);
    // Anything handed to the queue would have run by the time this sync returns.
    queue->sync([] {});
    EXPECT_FALSE(ran.load());
    clock.advance(1ms);
    EXPECT_TRUE(done.wait(kQueueGuard));
    EXPECT_TRUE(ran.load());
}

TEST(DispatchQueueTest, ZeroDelayAfterRunsOnTheRealClock) {
    auto queue = DispatchQueue::createSerial("com.quenvar.test.after-real");
    Semaphore done;
    queue->after(0ns, [=]() mutable { done.signal(); });
    EXPECT_TRUE(done.wait(kQueueGuard));
}

} // namespace
} // namespace base
