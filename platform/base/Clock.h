#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/TimePoint.h"

namespace base {

// The one source of time: monotonic time for timers and time-outs, wall time
// for dates, and the time zone. Tests install a VirtualClock so that time only
// moves when they say so.
class Clock {
public:
    virtual ~Clock();

    virtual TimePoint monotonicNow() const = 0;
    virtual WallTime wallNow() const = 0;
    // IANA name such as "Asia/Shanghai".
    virtual std::string timeZone() const = 0;

    // When a thread that waits for `deadline` should wake, on the steady clock;
    // nothing when time only moves by explicit steps (a virtual clock), in
    // which case the waiter is woken by those steps instead.
    virtual std::optional<TimePoint> wakeTimeFor(TimePoint deadline) const = 0;

    // The installed clock; the real one unless something was installed.
    static Clock& current();
    static std::shared_ptr<Clock> currentShared();
    // Installs `clock` for the whole process (nullptr restores the real clock)
    // and wakes everything that waits on time so it rereads the clock. Clocks
    // that were once installed stay alive, so a reference taken from current()
    // on another thread never dangles.
    static void setCurrent(std::shared_ptr<Clock> clock);

    // Shorthands for Clock::current().
    static TimePoint now() { return current().monotonicNow(); }
    static WallTime wallClockNow() { return current().wallNow(); }
};

} // namespace base
