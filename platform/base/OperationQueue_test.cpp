#include "platform/base/OperationQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/Operation.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Semaphore.h"

namespace base {
namespace {

using namespace std::chrono_literals;

constexpr Duration kOperationGuard = 10s;  // only reached when something is broken

// Operations that hold until released, so a test decides when each ends.
struct Gate {
    Semaphore release;
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    std::atomic<int> finished{0};

    std::function<void()> body() {
        return [this] {
            const int now = ++running;
            int seen = peak.load();
            while (now > seen && !peak.compare_exchange_weak(seen, now)) {
            }
            release.wait(kOperationGuard);
            --running;
            ++finished;
        };
    }
};

bool waitFor(const std::function<bool()>& condition) {
    return RunLoop::main().runUntil(condition, kOperationGuard);
}

TEST(OperationQueueTest, NeverRunsMoreThanTheMaximumAtOnce) {
    const struct {
        int maximum;
        int operations;
    } cases[] = {{1, 4}, {2, 6}, {4, 8}};
    for (const auto& c : cases) {
        OperationQueue queue("com.quenvar.test.limited");
        queue.setMaxConcurrentOperationCount(c.maximum);
        EXPECT_EQ(queue.maxConcurrentOperationCount(), c.maximum);
        Gate gate;
        for (int i = 0; i < c.operations; ++i) queue.addOperation(gate.body());
        ASSERT_TRUE(waitFor([&] { return gate.running.load() == c.maximum; })) << c.maximum;
        for (int i = 0; i < c.operations; ++i) gate.release.signal();
        queue.waitUntilAllOperationsAreFinished();
        EXPECT_EQ(gate.finished.load(), c.operations);
        EXPECT_EQ(gate.peak.load(), c.maximum);
        EXPECT_EQ(queue.operationCount(), 0u);
    }
}

TEST(OperationQueueTest, StartsOperationsInTheOrderTheyWereAdded) {
    OperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    std::mutex mutex;
    std::vector<int> order;
    for (int i = 0; i < 20; ++i)
        queue.addOperation([&, i] {
            std::lock_guard lock(mutex);
            order.push_back(i);
        });
    queue.waitUntilAllOperationsAreFinished();
    ASSERT_EQ(order.size(), 20u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST(OperationQueueTest, CancelAllSkipsWaitingOperationsAndFlagsTheRunningOne) {
    OperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    Semaphore started;
    Semaphore release;
    std::atomic<bool> sawCancel{false};
    auto running = Operation::create([=, &sawCancel](Operation& self) mutable {
        started.signal();
        release.wait(kOperationGuard);
        sawCancel = self.isCancelled();
    });
    std::atomic<int> waitingRan{0};
    std::atomic<int> completions{0};
    running->setCompletionBlock([&] { ++completions; });
    queue.addOperation(running);
    std::vector<std::shared_ptr<Operation>> waiting;
    for (int i = 0; i < 3; ++i) {
        waiting.push_back(Operation::create([&] { ++waitingRan; }));
        waiting.back()->setCompletionBlock([&] { ++completions; });
        queue.addOperation(waiting.back());
    }
    ASSERT_TRUE(started.wait(kOperationGuard));
    EXPECT_EQ(queue.operationCount(), 4u);
    EXPECT_TRUE(running->isExecuting());

    queue.cancelAllOperations();
    EXPECT_EQ(queue.operationCount(), 1u);  // only the running one is left
    for (const auto& operation : waiting) {
        EXPECT_TRUE(operation->isCancelled());
        EXPECT_TRUE(operation->isFinished());
    }
    release.signal();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(sawCancel.load());
    EXPECT_EQ(waitingRan.load(), 0);
    EXPECT_EQ(completions.load(), 4);
    EXPECT_TRUE(running->isFinished());
}

TEST(OperationQueueTest, CancellingOneWaitingOperationDropsItAtOnce) {
    OperationQueue queue;
    queue.setSuspended(true);
    bool ran = false;
    auto operation = queue.addOperation([&] { ran = true; });
    queue.addOperation([] {});
    EXPECT_EQ(queue.operationCount(), 2u);
    operation->cancel();
    EXPECT_EQ(queue.operationCount(), 1u);
    queue.setSuspended(false);
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_FALSE(ran);
    EXPECT_EQ(queue.operationCount(), 0u);
}

TEST(OperationQueueTest, AnOperationBelongsToOneQueue) {
    OperationQueue first;
    OperationQueue second;
    first.setSuspended(true);
    auto operation = Operation::create([] {});
    first.addOperation(operation);
    second.addOperation(operation);
    EXPECT_EQ(first.operationCount(), 1u);
    EXPECT_EQ(second.operationCount(), 0u);
    first.setSuspended(false);
    first.waitUntilAllOperationsAreFinished();
    operation->waitUntilFinished();
    EXPECT_TRUE(operation->isFinished());
}

class CountingOperation : public Operation {
public:
    int ran = 0;

protected:
    void main() override { ++ran; }
};

TEST(OperationQueueTest, SubclassesOverrideMain) {
    auto operation = std::make_shared<CountingOperation>();
    operation->start();
    operation->start();  // finished operations do not run again
    EXPECT_EQ(operation->ran, 1);
    EXPECT_TRUE(operation->isFinished());
}

TEST(OperationQueueTest, MainQueueRunsOnTheMainThreadOneAtATime) {
    std::vector<int> order;
    bool allOnMain = true;
    for (int i = 0; i < 3; ++i)
        OperationQueue::main().addOperation([&, i] {
            allOnMain = allOnMain && RunLoop::isMainThread();
            order.push_back(i);
        });
    EXPECT_EQ(OperationQueue::main().maxConcurrentOperationCount(), 1);
    OperationQueue::main().waitUntilAllOperationsAreFinished();  // runs the main loop meanwhile
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(allOnMain);
}

// Whoever waits for an operation may drop it the moment it is finished,
// while the thread that ran it holds only a reference.
TEST(OperationTest, WaiterMayDropTheOperationAsSoonAsItIsFinished) {
    for (int round = 0; round < 300; ++round) {
        auto operation = Operation::create([] {});
        std::thread runner([&target = *operation] { target.start(); });
        operation->waitUntilFinished();
        operation.reset();
        runner.join();
    }
}

} // namespace
} // namespace base
