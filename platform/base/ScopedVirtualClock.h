#pragma once

#include <memory>

#include "platform/base/TimePoint.h"

namespace base {

class Clock;
class VirtualClock;

// Installs a fresh VirtualClock for the life of the object (a test, usually)
// and puts the previous clock back afterwards.
class ScopedVirtualClock {
public:
    ScopedVirtualClock();
    ~ScopedVirtualClock();
    ScopedVirtualClock(const ScopedVirtualClock&) = delete;
    ScopedVirtualClock& operator=(const ScopedVirtualClock&) = delete;

    VirtualClock& clock() { return *clock_; }
    VirtualClock* operator->() { return clock_.get(); }
    void advance(Duration step);
    TimePoint now() const;

private:
    std::shared_ptr<VirtualClock> clock_;
    std::shared_ptr<Clock> previous_;
};

} // namespace base
