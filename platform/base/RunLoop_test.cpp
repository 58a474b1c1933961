#include "platform/base/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/RunLoopCore.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/Timer.h"

namespace base {
namespace {

using namespace std::chrono_literals;

constexpr Duration kRunLoopGuard = 10s;  // only reached when something is broken

TEST(RunLoopTest, MainLoopBelongsToTheMainThread) {
    EXPECT_TRUE(RunLoop::isMainThread());
    EXPECT_EQ(&RunLoop::current(), &RunLoop::main());
    EXPECT_TRUE(RunLoop::main().isCurrent());
    bool otherIsMain = true;
    bool otherOwnsMain = true;
    std::thread([&] {
        otherIsMain = RunLoop::isMainThread();
        otherOwnsMain = RunLoop::main().isCurrent();
    }).join();
    EXPECT_FALSE(otherIsMain);
    EXPECT_FALSE(otherOwnsMain);
}

TEST(RunLoopTest, PostedTasksRunInOrderOnTheOwningThread) {
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) RunLoop::main().post([&order, i] { order.push_back(i); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(RunLoop::main().runPending(), 5u);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(RunLoopTest, TasksPostedByATaskRunOnALaterPass) {
    std::vector<std::string> order;
    RunLoop::main().post([&] {
        order.push_back("first");
        RunLoop::main().post([&] { order.push_back("posted by first"); });
    });
    RunLoop::main().post([&] { order.push_back("second"); });
    RunLoop::main().runPending();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    RunLoop::main().runPending();
    EXPECT_EQ(order.back(), "posted by first");
}

TEST(RunLoopTest, PostsFromOtherThreadsWakeTheLoopAndKeepEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> delivered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                RunLoop::main().post([&, t, i] {
                    EXPECT_TRUE(RunLoop::isMainThread());
                    seen[t].push_back(i);
                    ++delivered;
                });
        });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return delivered == kThreads * kPerThread; }, kRunLoopGuard));
    for (auto& thread : threads) thread.join();
    for (const auto& perThread : seen) {
        ASSERT_EQ(perThread.size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(perThread[i], i);
    }
}

TEST(RunLoopTest, StopEndsRunFromAnotherThread) {
    std::thread stopper([] { RunLoop::main().stop(); });
    EXPECT_EQ(RunLoop::main().runMode(RunLoopMode::Default, kRunLoopGuard), RunLoop::RunResult::Stopped);
    stopper.join();
}

TEST(RunLoopTest, StopBeforeRunEndsTheNextRunAtOnce) {
    RunLoop::main().stop();
    EXPECT_EQ(RunLoop::main().runMode(RunLoopMode::Default, kRunLoopGuard), RunLoop::RunResult::Stopped);
}

TEST(RunLoopTest, RunModeCanReturnAfterOneTask) {
    int ran = 0;
    RunLoop::main().post([&] { ++ran; });
    RunLoop::main().post([&] { ++ran; });
    EXPECT_EQ(RunLoop::main().runMode(RunLoopMode::Default, kRunLoopGuard, true), RunLoop::RunResult::HandledSource);
    EXPECT_EQ(ran, 1);
    RunLoop::main().runPending();
    EXPECT_EQ(ran, 2);
}

TEST(RunLoopTest, NestedRunsShareTheQueueAndKnowTheirMode) {
    std::vector<std::string> order;
    RunLoop::main().post([&] {
        order.push_back("outer");
        EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Default);
        RunLoop::main().post([&] {
            order.push_back("inner");
            EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Tracking);
        });
        RunLoop::main().runMode(RunLoopMode::Tracking, 0ns);
        order.push_back("outer again");
    });
    RunLoop::main().runPending();
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner", "outer again"}));
    EXPECT_FALSE(RunLoop::main().isRunning());
}

TEST(RunLoopTest, ObserversSeeThePassInOrderAndMayBeRemovedInside) {
    std::vector<RunLoopActivity> seen;
    RunLoop& loop = RunLoop::main();
    const auto all = loop.addObserver({RunLoopActivity::Entry, RunLoopActivity::BeforeTimers,
                                       RunLoopActivity::BeforeSources, RunLoopActivity::Exit},
                                      RunLoopMode::Common, [&](RunLoopActivity activity) { seen.push_back(activity); });
    std::vector<int> orders;
    RunLoop::ObserverId second = 0;
    second = loop.addObserver({RunLoopActivity::Exit}, RunLoopMode::Default,
                              [&](RunLoopActivity) {
                                  orders.push_back(2);
                                  loop.removeObserver(second);
                              },
                              2);
    const auto first = loop.addObserver(
        {RunLoopActivity::Exit}, RunLoopMode::Default, [&](RunLoopActivity) { orders.push_back(1); }, 1);
    loop.runPending();
    loop.runPending();
    loop.removeObserver(all);
    loop.removeObserver(first);
    loop.runPending();
    const std::vector<RunLoopActivity> onePass{RunLoopActivity::Entry, RunLoopActivity::BeforeTimers,
                                               RunLoopActivity::BeforeSources, RunLoopActivity::Exit};
    std::vector<RunLoopActivity> twoPasses = onePass;
    twoPasses.insert(twoPasses.end(), onePass.begin(), onePass.end());
    EXPECT_EQ(seen, twoPasses);
    // Lower order first; the observer that removed itself ran once.
    EXPECT_EQ(orders, (std::vector<int>{1, 2, 1}));
}

// Records what the loop asks of it and never blocks.
class RecordingWaiter : public RunLoop::Waiter {
public:
    void wait(std::optional<std::chrono::nanoseconds> timeout) override {
        std::lock_guard lock(mutex);
        timeouts.push_back(timeout);
        events.push_back("wait");
    }
    void wake() override { ++wakes; }

    std::mutex mutex;
    std::vector<std::optional<std::chrono::nanoseconds>> timeouts;
    std::vector<std::string> events;
    std::atomic<int> wakes{0};
};

TEST(RunLoopTest, WaitsUntilTheNextTimerBetweenTheWaitingObservers) {
    auto waiter = std::make_shared<RecordingWaiter>();
    RunLoop& loop = RunLoop::main();
    loop.setWaiter(waiter);
    auto timer = Timer::scheduled(5s, false, [](Timer&) {});
    const auto before = loop.addObserver({RunLoopActivity::BeforeWaiting}, RunLoopMode::Common, [&](RunLoopActivity) {
        waiter->events.push_back("before waiting");
    });
    const auto after = loop.addObserver({RunLoopActivity::AfterWaiting}, RunLoopMode::Common, [&](RunLoopActivity) {
        waiter->events.push_back("after waiting");
        loop.stop();
    });
    EXPECT_EQ(loop.runMode(RunLoopMode::Default, kRunLoopGuard), RunLoop::RunResult::Stopped);
    loop.removeObserver(before);
    loop.removeObserver(after);
    loop.setWaiter(nullptr);
    timer->invalidate();

    EXPECT_EQ(waiter->events, (std::vector<std::string>{"before waiting", "wait", "after waiting"}));
    ASSERT_EQ(waiter->timeouts.size(), 1u);
    ASSERT_TRUE(waiter->timeouts.front().has_value());
    EXPECT_GT(*waiter->timeouts.front(), 4s);
    EXPECT_LE(*waiter->timeouts.front(), 5s);
}

TEST(RunLoopTest, PostsFromOtherThreadsWakeTheWaiter) {
    auto waiter = std::make_shared<RecordingWaiter>();
    RunLoop& loop = RunLoop::main();
    loop.setWaiter(waiter);
    int ran = 0;
    loop.post([&] { ++ran; });
    EXPECT_EQ(waiter->wakes.load(), 0);  // the owner is not asleep when it posts
    std::thread([&] { loop.post([&] { ++ran; }); }).join();
    EXPECT_EQ(waiter->wakes.load(), 1);
    loop.runPending();
    loop.setWaiter(nullptr);
    EXPECT_EQ(ran, 2);
}

// Never blocks; each wait has another thread post a task, as a wake would.
class PostingWaiter : public RunLoop::Waiter {
public:
    explicit PostingWaiter(std::function<void()> post) : post_(std::move(post)) {}
    void wait(std::optional<std::chrono::nanoseconds>) override {
        ++waits;
        std::thread(post_).join();
    }
    void wake() override {}

    std::atomic<int> waits{0};

private:
    std::function<void()> post_;
};

// A wake expected soon is watched for instead of slept on, until the
// expectation is ended.
TEST(RunLoopTest, AnExpectedWakeIsWatchedForInsteadOfSleptOn) {
    RunLoop& loop = RunLoop::main();
    std::atomic<int> ran{0};
    auto postTask = [&] { loop.post([&] { ++ran; }); };
    auto waiter = std::make_shared<PostingWaiter>(postTask);
    loop.setWaiter(waiter);
    std::thread poster;
    // Another thread posts once the loop is out of work.
    const auto before = loop.addObserver({RunLoopActivity::BeforeWaiting}, RunLoopMode::Common, [&](RunLoopActivity) {
        if (!poster.joinable()) poster = std::thread(postTask);
    });
    loop.core().expectWakeWithin(kRunLoopGuard);
    EXPECT_TRUE(loop.core().expectsWake());
    EXPECT_EQ(loop.runMode(RunLoopMode::Default, kRunLoopGuard, true), RunLoop::RunResult::HandledSource);
    poster.join();
    loop.removeObserver(before);
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(waiter->waits.load(), 0);

    loop.core().expectWakeWithin(Duration::zero());
    EXPECT_FALSE(loop.core().expectsWake());
    EXPECT_EQ(loop.runMode(RunLoopMode::Default, kRunLoopGuard, true), RunLoop::RunResult::HandledSource);
    loop.setWaiter(nullptr);
    EXPECT_EQ(ran.load(), 2);
    EXPECT_EQ(waiter->waits.load(), 1);
}

TEST(RunLoopTest, PerformAfterRunsUnlessCancelledByItsOwner) {
    ScopedVirtualClock clock;
    int kept = 0;
    int cancelled = 0;
    const int ownerA = 0;
    const int ownerB = 0;
    RunLoop::main().performAfter(&ownerA, 500ms, [&] { ++kept; });
    RunLoop::main().performAfter(&ownerB, 500ms, [&] { ++cancelled; });
    RunLoop::main().performAfter(&ownerB, 0ns, [&] { ++cancelled; });
    RunLoop::main().cancelPerforms(&ownerB);
    clock.advance(499ms);
    EXPECT_EQ(kept, 0);
    clock.advance(1ms);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST(RunLoopTest, ZeroDelayPerformRunsOnTheNextPass) {
    int ran = 0;
    RunLoop::main().performAfter(this, 0ns, [&] { ++ran; });
    EXPECT_EQ(ran, 0);
    RunLoop::main().runPending();
    EXPECT_EQ(ran, 1);
}

TEST(RunLoopTest, OtherThreadsGetTheirOwnLoop) {
    std::atomic<RunLoop*> threadLoop{nullptr};
    std::atomic<bool> ranThere{false};
    std::thread worker([&] {
        RunLoop& loop = RunLoop::current();
        EXPECT_NE(&loop, &RunLoop::main());
        EXPECT_EQ(RunLoop::currentIfExists(), &loop);
        threadLoop = &loop;
        loop.run();
    });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return threadLoop.load() != nullptr; }, kRunLoopGuard));
    threadLoop.load()->post([&] {
        ranThere = !RunLoop::isMainThread();
        RunLoop::current().stop();
    });
    worker.join();
    EXPECT_TRUE(ranThere);
    bool hadLoop = true;
    std::thread([&] { hadLoop = RunLoop::currentIfExists() != nullptr; }).join();
    EXPECT_FALSE(hadLoop);
}

TEST(RunLoopTest, RunningAnotherThreadsLoopIsRefused) {
    std::atomic<std::size_t> handled{99};
    RunLoop::main().post([] {});
    std::thread([&] { handled = RunLoop::main().runPending(); }).join();
    EXPECT_EQ(handled, 0u);
    EXPECT_EQ(RunLoop::main().runPending(), 1u);
}

TEST(RunLoopTest, APushedModeHoldsDefaultTimersBackUntilItIsPopped) {
    ScopedVirtualClock clock;
    auto& loop = RunLoop::main();
    int defaultTicks = 0;
    int commonTicks = 0;
    auto defaultTimer = Timer::create(100ms, true, [&](Timer&) { ++defaultTicks; });
    auto commonTimer = Timer::create(100ms, true, [&](Timer&) { ++commonTicks; });
    loop.addTimer(defaultTimer, RunLoopMode::Default);
    loop.addTimer(commonTimer, RunLoopMode::Common);
    loop.core().pushMode(RunLoopMode::Tracking);
    EXPECT_EQ(loop.currentMode(), RunLoopMode::Tracking);
    clock.advance(350ms);
    loop.runPending();
    EXPECT_EQ(commonTicks, 3);
    EXPECT_EQ(defaultTicks, 0);
    loop.core().popMode(RunLoopMode::Tracking);
    EXPECT_EQ(loop.currentMode(), RunLoopMode::Default);
    loop.runPending();
    EXPECT_GE(defaultTicks, 1);
    defaultTimer->invalidate();
    commonTimer->invalidate();
}

} // namespace
} // namespace base
