#include "platform/base/ThreadPool.h"

#include <pthread.h>

#include <chrono>
#include <thread>

#include "platform/base/NoDestructor.h"

namespace base {
namespace {

// Idle threads linger this long (real time: it is housekeeping, not app time).
constexpr auto kIdleLifetime = std::chrono::seconds(5);
constexpr std::size_t kMaxSharedThreads = 64;

} // namespace

ThreadPool& ThreadPool::shared() {
    static NoDestructor<ThreadPool> pool(kMaxSharedThreads);
    return *pool;
}

ThreadPool::ThreadPool(std::size_t maxThreads) : maxThreads_(maxThreads == 0 ? 1 : maxThreads) {}

ThreadPool::~ThreadPool() {
    std::unique_lock lock(mutex_);
    shuttingDown_ = true;
    workAvailable_.notify_all();
    allExited_.wait(lock, [this] { return threads_ == 0; });
}

void ThreadPool::submit(QualityOfService quality, std::function<void()> job) {
    if (!job) return;
    std::unique_lock lock(mutex_);
    queues_[static_cast<int>(quality)].push_back(std::move(job));
    if (idle_ > 0) {
        // Claim one idle thread now, so a second job right behind this one
        // does not count on the same thread.
        --idle_;
        ++claims_;
        lock.unlock();
        workAvailable_.notify_one();
    } else if (threads_ < maxThreads_) {
        ++threads_;
        lock.unlock();
        std::thread([this] { workerLoop(); }).detach();
    }
}

std::size_t ThreadPool::threadCount() const {
    std::lock_guard lock(mutex_);
    return threads_;
}

bool ThreadPool::takeJob(std::function<void()>& job) {
    for (auto& queue : queues_) {
        if (!queue.empty()) {
            job = std::move(queue.front());
            queue.pop_front();
            return true;
        }
    }
    return false;
}

void ThreadPool::workerLoop() {
    pthread_setname_np(pthread_self(), "qv-pool");
    std::unique_lock lock(mutex_);
    while (true) {
        std::function<void()> job;
        if (takeJob(job)) {
            lock.unlock();
            job();
            job = nullptr;  // captured state goes before the lock is retaken
            lock.lock();
            continue;
        }
        if (shuttingDown_) break;
        ++idle_;
        workAvailable_.wait_for(lock, kIdleLifetime, [this] { return claims_ > 0 || shuttingDown_; });
        if (claims_ > 0) {
            --claims_;  // the submitter took us off the idle count
            continue;
        }
        --idle_;
        break;  // idle for too long, or shutting down
    }
    --threads_;
    if (threads_ == 0) allExited_.notify_all();
}

} // namespace base
