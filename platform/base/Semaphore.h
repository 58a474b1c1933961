#pragma once

#include <memory>

#include "platform/base/TimePoint.h"

namespace base {

// A counting semaphore. Copies share one count, so a callback can capture the
// semaphore by value and outlive the function that waits on it. Timed waits
// read the process clock.
class Semaphore {
public:
    explicit Semaphore(long value = 0);

    // Raises the count; returns whether a waiter was waiting.
    bool signal();
    void wait();
    // False when the time-out passed first (the count is left alone).
    bool wait(Duration timeout);
    // The same with a deadline on the process clock.
    bool waitUntil(TimePoint deadline);

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace base
