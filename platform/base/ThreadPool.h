#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/base/QualityOfService.h"

namespace base {

// The threads behind the concurrent and serial dispatch queues and operation
// queues. It starts a thread whenever work arrives and none is idle (up to a
// generous cap, so work that blocks waiting for other queued work does not
// starve), and lets threads that stay idle go.
class ThreadPool {
public:
    static ThreadPool& shared();

    explicit ThreadPool(std::size_t maxThreads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void submit(QualityOfService quality, std::function<void()> job);

    std::size_t threadCount() const;

private:
    static constexpr int kQualityLevels = 5;

    void workerLoop();
    bool takeJob(std::function<void()>& job);

    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable allExited_;
    std::deque<std::function<void()>> queues_[kQualityLevels];
    std::size_t maxThreads_;
    std::size_t threads_ = 0;
    std::size_t idle_ = 0;    // waiting and not yet claimed
    std::size_t claims_ = 0;  // idle threads claimed by submit() but not yet awake
    bool shuttingDown_ = false;
};

} // namespace base
