#include "platform/base/DelayedTaskScheduler.h"

#include <pthread.h>

#include <thread>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NoDestructor.h"

namespace base {

DelayedTaskScheduler& DelayedTaskScheduler::shared() {
    static NoDestructor<std::shared_ptr<DelayedTaskScheduler>> instance([] {
        auto scheduler = std::make_shared<DelayedTaskScheduler>();
        TimeSource::add(scheduler);
        return scheduler;
    }());
    return **instance;
}

void DelayedTaskScheduler::schedule(TimePoint deadline, std::shared_ptr<DispatchQueue> queue,
                                    std::function<void()> task) {
    bool earliest = false;
    {
        std::lock_guard lock(mutex_);
        auto added = entries_.emplace(deadline, Entry{std::move(queue), std::move(task)});
        // Equal deadlines keep their order, so the new entry leads only when
        // it is due before everything else; otherwise the thread's wait for
        // the earlier deadline stays right and need not be woken.
        earliest = added == entries_.begin();
        if (!threadStarted_) {
            threadStarted_ = true;
            std::thread([this] { threadLoop(); }).detach();
        }
    }
    if (earliest) changed_.notify_all();
}

std::optional<TimePoint> DelayedTaskScheduler::nextDeadline() {
    std::lock_guard lock(mutex_);
    if (entries_.empty()) return std::nullopt;
    return entries_.begin()->first;
}

void DelayedTaskScheduler::fireDue(TimePoint now) {
    std::vector<Entry> due;
    {
        std::lock_guard lock(mutex_);
        auto end = entries_.upper_bound(now);
        for (auto it = entries_.begin(); it != end; ++it) due.push_back(std::move(it->second));
        entries_.erase(entries_.begin(), end);
    }
    for (auto& entry : due) entry.queue->async(std::move(entry.task));
}

void DelayedTaskScheduler::timeChanged() {
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
}

void DelayedTaskScheduler::threadLoop() {
    pthread_setname_np(pthread_self(), "qv-after");
    std::unique_lock lock(mutex_);
    while (true) {
        if (entries_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const TimePoint deadline = entries_.begin()->first;
        const Clock& clock = Clock::current();
        const auto wakeAt = clock.wakeTimeFor(deadline);
        if (!wakeAt) {
            // Virtual time: advance() hands the tasks on, in order.
            changed_.wait(lock);
            continue;
        }
        if (clock.monotonicNow() >= deadline) {
            lock.unlock();
            fireDue(clock.monotonicNow());
            lock.lock();
            continue;
        }
        changed_.wait_until(lock, *wakeAt);
    }
}

} // namespace base
