#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/Sanitizers.h"

namespace qv::testing {

// Sanitizer builds run unoptimised and several times slower: a run that is
// merely slow there must not pass for a deadlock.
#if QV_UNDER_SANITIZER
inline constexpr int kConcurrentlySlowdown = 6;
#else
inline constexpr int kConcurrentlySlowdown = 1;
#endif

// Runs body(0) ... body(threads - 1) on their own threads, all released at
// once, and waits for them. A run that has not finished within `limit` (times
// the sanitizers' slowdown) is a deadlock: the test binary stops with a
// message instead of hanging.
inline void runConcurrently(int threads, const std::function<void(int index)>& body,
                            std::chrono::seconds limit = std::chrono::seconds(30)) {
    limit *= kConcurrentlySlowdown;
    std::mutex mutex;
    std::condition_variable changed;
    bool go = false;
    int finished = 0;

    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([&, i] {
            {
                std::unique_lock<std::mutex> wait(mutex);
                changed.wait(wait, [&] { return go; });
            }
            body(i);
            std::lock_guard<std::mutex> done(mutex);
            ++finished;
            changed.notify_all();
        });
    }
    {
        std::unique_lock<std::mutex> wait(mutex);
        go = true;
        changed.notify_all();
        if (!changed.wait_for(wait, limit, [&] { return finished == threads; })) {
            std::fprintf(stderr, "runConcurrently: %d of %d threads still running after %lld s: deadlock\n",
                         threads - finished, threads, static_cast<long long>(limit.count()));
            std::abort();
        }
    }
    for (std::thread& worker : workers) worker.join();
}

} // namespace qv::testing
