#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/base/TimeSource.h"

namespace base {

class DispatchQueue;

// Hands delayed tasks to their queues when they fall due: a thread waits for
// the next deadline in real time, and under a virtual clock advance() hands
// them on in deadline order instead.
class DelayedTaskScheduler final : public TimeSource, public std::enable_shared_from_this<DelayedTaskScheduler> {
public:
    static DelayedTaskScheduler& shared();

    void schedule(TimePoint deadline, std::shared_ptr<DispatchQueue> queue, std::function<void()> task);

    std::optional<TimePoint> nextDeadline() override;
    void fireDue(TimePoint now) override;
    void timeChanged() override;

private:
    struct Entry {
        std::shared_ptr<DispatchQueue> queue;
        std::function<void()> task;
    };

    void threadLoop();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::multimap<TimePoint, Entry> entries_;  // equal deadlines keep their order
    bool threadStarted_ = false;
};

} // namespace base
