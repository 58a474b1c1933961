#pragma once

#include <mutex>
#include <optional>

#include "platform/base/TimePoint.h"

namespace media {

// The media time being presented: an anchor (media seconds at a moment of
// the base clock) that runs forward with the base clock, up to an optional
// limit (the end of the audio handed to the device). Thread-safe.
class MediaClock {
public:
    void set(double mediaSeconds, base::TimePoint at, bool running,
             std::optional<double> limit = std::nullopt);
    // Stops the clock where it stands at `at`.
    void freeze(base::TimePoint at);
    // From where it stands at `at`, runs on with the base clock and no limit
    // (the sound has ended: pictures keep their own pace). Nothing before the
    // clock was first set.
    void release(base::TimePoint at);
    void invalidate();
    // Nothing before the clock was first set.
    std::optional<double> now(base::TimePoint at) const;
    bool isRunning() const;

private:
    std::optional<double> nowLocked(base::TimePoint at) const;

    mutable std::mutex mutex_;
    bool valid_ = false;
    bool running_ = false;
    double anchor_ = 0;
    base::TimePoint anchorAt_{};
    std::optional<double> limit_;
};

} // namespace media
