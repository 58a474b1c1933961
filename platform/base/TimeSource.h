#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/base/TimePoint.h"

namespace base {

// Something with work due at moments on the clock: run loops (timers, display
// links), the delayed-dispatch scheduler and timed waits. They register here so
// that a virtual clock can step through them in time order, and so that every
// waiter rereads the clock when it is replaced or moves.
class TimeSource {
public:
    virtual ~TimeSource();

    // The earliest moment at which this source has work that the calling
    // thread can run right now; nothing when it has none (or only another
    // thread could run it).
    virtual std::optional<TimePoint> nextDeadline() = 0;
    // Runs, or hands on, what is due at `now`. Called on the thread that asked
    // for nextDeadline().
    virtual void fireDue(TimePoint now) = 0;
    // The clock moved or was replaced: wake whatever waits for time.
    virtual void timeChanged() = 0;

    // The registry holds sources weakly; a source that goes away drops out.
    static void add(const std::shared_ptr<TimeSource>& source);
    static void remove(const TimeSource* source);
    // Live sources in registration order.
    static std::vector<std::shared_ptr<TimeSource>> all();
    static void notifyTimeChanged();
};

} // namespace base
