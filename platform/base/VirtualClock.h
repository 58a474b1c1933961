#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "platform/base/Clock.h"

namespace base {

// A clock that only moves when told to. advance() walks forward through every
// deadline that falls inside the step, in time order: timers and display links
// of the calling thread's run loop, delayed dispatch tasks and timed waits all
// see the clock at their own deadline, and tasks they hand to the calling
// thread's run loop run before advance() returns.
class VirtualClock : public Clock {
public:
    // Starts at the real monotonic and wall time of the moment it is made, in
    // the UTC zone.
    VirtualClock();

    TimePoint monotonicNow() const override;
    WallTime wallNow() const override;
    std::string timeZone() const override;
    std::optional<TimePoint> wakeTimeFor(TimePoint deadline) const override;

    // Moves time forward by `step` (negative steps are ignored), running what
    // falls due on the way. Meant for the main thread, whose run loop it
    // drives; from other threads only timed waits and delayed dispatch move.
    void advance(Duration step);
    // Moves wall time only; the monotonic timeline is left alone.
    void setWallTime(WallTime time);
    void setTimeZone(std::string name);

private:
    void moveTo(TimePoint time);
    void drainCallingRunLoop();

    std::atomic<TimePoint::rep> now_;
    mutable std::mutex mutex_;  // wall offset and zone
    Duration wallOffset_;       // wall time minus monotonic time
    std::string timeZone_ = "UTC";
};

} // namespace base
