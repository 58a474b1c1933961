#pragma once

#include <functional>
#include <memory>

#include "platform/base/TimePoint.h"

namespace base {

class DispatchQueue;

// Tracks a set of tasks so that work can follow when all have finished.
// Copies share one group, so tasks capture it by value.
class DispatchGroup {
public:
    DispatchGroup();

    void enter();
    // A leave without a matching enter is logged and ignored.
    void leave();
    // Runs `work` on `queue` once the group is empty (at once if it is now).
    void notify(DispatchQueue& queue, std::function<void()> work);
    void wait();
    // False when the time-out passed with tasks still in the group.
    bool wait(Duration timeout);
    // The same with a deadline on the process clock.
    bool waitUntil(TimePoint deadline);

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace base
