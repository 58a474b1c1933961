#include "platform/base/ScopedVirtualClock.h"

#include "platform/base/VirtualClock.h"

namespace base {

ScopedVirtualClock::ScopedVirtualClock()
    : clock_(std::make_shared<VirtualClock>()), previous_(Clock::currentShared()) {
    Clock::setCurrent(clock_);
}

ScopedVirtualClock::~ScopedVirtualClock() {
    Clock::setCurrent(previous_);
}

void ScopedVirtualClock::advance(Duration step) {
    clock_->advance(step);
}

TimePoint ScopedVirtualClock::now() const {
    return clock_->monotonicNow();
}

} // namespace base
