#include "platform/base/DispatchQueue.h"
#include "platform/base/ConcurrentTasks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/base/Clock.h"
#include "platform/base/DelayedTaskScheduler.h"
#include "platform/base/DispatchGroup.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ThreadPool.h"

namespace base {
namespace {

// A serial queue gives its thread back after this many tasks, so one busy
// queue cannot hold a thread for ever while others wait.
constexpr int kSerialBatch = 16;

// The queues the running code is on, innermost last. A task run for a sync()
// call inherits its caller's queues: the caller is blocked on them, so a sync
// back onto any of them would deadlock.
using QueueStack = std::vector<const DispatchQueue*>;
thread_local QueueStack queueStack;

QueueStack logicalStack() {
    if (queueStack.empty() && RunLoop::isMainThread()) return {&DispatchQueue::main()};
    return queueStack;
}

class ScopedQueueStack {
public:
    explicit ScopedQueueStack(QueueStack stack) : saved_(std::exchange(queueStack, std::move(stack))) {}
    ~ScopedQueueStack() { queueStack = std::move(saved_); }
    ScopedQueueStack(const ScopedQueueStack&) = delete;
    ScopedQueueStack& operator=(const ScopedQueueStack&) = delete;

private:
    QueueStack saved_;
};

const char* globalLabel(QualityOfService quality) {
    switch (quality) {
    case QualityOfService::UserInteractive: return "com.quenvar.global.user-interactive";
    case QualityOfService::UserInitiated: return "com.quenvar.global.user-initiated";
    case QualityOfService::Default: return "com.quenvar.global.default";
    case QualityOfService::Utility: return "com.quenvar.global.utility";
    case QualityOfService::Background: return "com.quenvar.global.background";
    }
    return "com.quenvar.global.default";
}

// Blocks the calling thread until a sync task has run.
struct Completion {
    std::mutex mutex;
    std::condition_variable condition;
    bool done = false;

    void finish() {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        condition.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex);
        condition.wait(lock, [this] { return done; });
    }
};

} // namespace

DispatchQueue::DispatchQueue(Key, Kind kind, std::string label, QualityOfService quality)
    : kind_(kind), label_(std::move(label)), quality_(quality) {}

DispatchQueue::~DispatchQueue() = default;

std::shared_ptr<DispatchQueue> DispatchQueue::make(Kind kind, std::string label, QualityOfService quality) {
    return std::make_shared<DispatchQueue>(Key{}, kind, std::move(label), quality);
}

DispatchQueue& DispatchQueue::main() {
    static NoDestructor<std::shared_ptr<DispatchQueue>> queue(
        make(Kind::Main, "com.quenvar.main-thread", QualityOfService::UserInteractive));
    return **queue;
}

DispatchQueue& DispatchQueue::global(QualityOfService quality) {
    static NoDestructor<std::vector<std::shared_ptr<DispatchQueue>>> queues([] {
        std::vector<std::shared_ptr<DispatchQueue>> made;
        for (auto q : {QualityOfService::UserInteractive, QualityOfService::UserInitiated, QualityOfService::Default,
                       QualityOfService::Utility, QualityOfService::Background})
            made.push_back(make(Kind::Concurrent, globalLabel(q), q));
        return made;
    }());
    return *(*queues)[static_cast<std::size_t>(quality)];
}

std::shared_ptr<DispatchQueue> DispatchQueue::createSerial(std::string label, QualityOfService quality) {
    return make(Kind::Serial, std::move(label), quality);
}

std::shared_ptr<DispatchQueue> DispatchQueue::createConcurrent(std::string label, QualityOfService quality) {
    return make(Kind::Concurrent, std::move(label), quality);
}

DispatchQueue* DispatchQueue::current() {
    if (!queueStack.empty()) return const_cast<DispatchQueue*>(queueStack.back());
    return RunLoop::isMainThread() ? &main() : nullptr;
}

const void* DispatchQueue::getSpecific(const void* key) {
    const DispatchQueue* queue = current();
    return queue ? queue->specific(key) : nullptr;
}

namespace {

std::atomic<std::size_t>& concurrentTasksInFlight() {
    static std::atomic<std::size_t> count{0};
    return count;
}

} // namespace

std::size_t concurrentTasksPending() { return concurrentTasksInFlight().load(); }

void DispatchQueue::runTask(const std::function<void()>& work) {
    if (!queueStack.empty()) {
        ScopedQueueStack scope({this});
        work();
        return;
    }
    // The usual case, a task straight from a thread's loop: the stack is
    // empty before and after, so its storage is reused rather than made anew.
    struct PopQueueOnExit {
        ~PopQueueOnExit() { queueStack.clear(); }
    } pop;
    queueStack.push_back(this);
    work();
}

void DispatchQueue::async(std::function<void()> work) {
    if (!work) return;
    auto self = shared_from_this();
    switch (kind_) {
    case Kind::Main:
        RunLoop::main().post([self, work = std::move(work)] { self->runTask(work); });
        return;
    case Kind::Concurrent:
        ++concurrentTasksInFlight();
        ThreadPool::shared().submit(quality_, [self, work = std::move(work)] {
            self->runTask(work);
            --concurrentTasksInFlight();
        });
        return;
    case Kind::Serial: {
        bool startDrain = false;
        {
            std::lock_guard lock(mutex_);
            pending_.push_back(std::move(work));
            startDrain = !std::exchange(draining_, true);
        }
        if (startDrain) ThreadPool::shared().submit(quality_, [self] { self->drainSerial(); });
        return;
    }
    }
}

void DispatchQueue::async(const DispatchGroup& group, std::function<void()> work) {
    DispatchGroup joined = group;
    joined.enter();
    async([joined, work = std::move(work)]() mutable {
        if (work) work();
        joined.leave();
    });
}

void DispatchQueue::drainSerial() {
    for (int ran = 0; ran < kSerialBatch; ++ran) {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) {
                draining_ = false;
                return;
            }
            work = std::move(pending_.front());
            pending_.pop_front();
        }
        runTask(work);
    }
    ThreadPool::shared().submit(quality_, [self = shared_from_this()] { self->drainSerial(); });
}

bool DispatchQueue::sync(const std::function<void()>& work) {
    if (!work) return true;
    QueueStack callerStack = logicalStack();
    if (kind_ == Kind::Concurrent) {
        // Tasks of a concurrent queue never wait for each other, so the work
        // may run right here, even when called from the queue itself.
        callerStack.push_back(this);
        ScopedQueueStack scope(std::move(callerStack));
        work();
        return true;
    }
    if (std::find(callerStack.begin(), callerStack.end(), this) != callerStack.end()) {
        spdlog::error("DispatchQueue::sync on \"{}\" from a task that queue is waiting for; refused (it would "
                      "deadlock)",
                      label_);
        return false;
    }
    callerStack.push_back(this);
    auto completion = std::make_shared<Completion>();
    auto task = [completion, &work, stack = std::move(callerStack)]() mutable {
        {
            ScopedQueueStack scope(std::move(stack));
            work();
        }
        completion->finish();
    };
    if (kind_ == Kind::Main) {
        RunLoop::main().post(std::move(task));
    } else {
        bool startDrain = false;
        {
            std::lock_guard lock(mutex_);
            pending_.push_back([task = std::move(task)]() mutable { task(); });
            startDrain = !std::exchange(draining_, true);
        }
        if (startDrain) ThreadPool::shared().submit(quality_, [self = shared_from_this()] { self->drainSerial(); });
    }
    completion->wait();
    return true;
}

void DispatchQueue::after(Duration delay, std::function<void()> work) {
    if (!work) return;
    const TimePoint deadline = Clock::current().monotonicNow() + std::max(delay, Duration::zero());
    DelayedTaskScheduler::shared().schedule(deadline, shared_from_this(), std::move(work));
}

void DispatchQueue::setSpecific(const void* key, const void* value) {
    std::lock_guard lock(mutex_);
    if (value)
        specifics_[key] = value;
    else
        specifics_.erase(key);
}

const void* DispatchQueue::specific(const void* key) const {
    std::lock_guard lock(mutex_);
    const auto it = specifics_.find(key);
    return it == specifics_.end() ? nullptr : it->second;
}

} // namespace base
