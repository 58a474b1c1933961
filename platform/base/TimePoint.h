#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>

namespace base {

// Durations are nanoseconds throughout; monotonic moments share the steady
// clock's timeline so that a real clock can hand them straight to the waits of
// the standard library.
using Duration = std::chrono::nanoseconds;
using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;
using WallTime = std::chrono::system_clock::time_point;

// Seconds as the rest of the system writes them (0.25, 1.0, 30) to a duration,
// rounded to the nearest nanosecond; negative and non-finite inputs give zero.
inline Duration fromSeconds(double seconds) {
    if (!(seconds > 0)) return Duration::zero();
    if (seconds > 9.0e9) return Duration::max();
    return Duration(static_cast<std::int64_t>(std::llround(seconds * 1e9)));
}

inline double toSeconds(Duration duration) {
    return std::chrono::duration<double>(duration).count();
}

} // namespace base
