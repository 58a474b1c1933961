#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/base/TimePoint.h"

namespace base {

// A mutex and condition variable whose timed waits read the process clock:
// in real time they wake at the deadline, under a virtual clock they wake when
// the clock is advanced past it. Semaphores, groups and queues wait through it.
class ClockCondition {
public:
    ClockCondition();
    ~ClockCondition();
    ClockCondition(const ClockCondition&) = delete;
    ClockCondition& operator=(const ClockCondition&) = delete;

    std::unique_lock<std::mutex> lock();
    void notifyAll();

    // With `lock` held (from lock()): waits until `ready()` holds.
    void wait(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready);
    // Waits until `ready()` holds or the clock reaches `deadline`; returns
    // ready().
    bool waitUntil(std::unique_lock<std::mutex>& lock, TimePoint deadline, const std::function<bool()>& ready);
    bool waitFor(std::unique_lock<std::mutex>& lock, Duration timeout, const std::function<bool()>& ready);

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace base
