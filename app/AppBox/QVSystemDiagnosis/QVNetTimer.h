#pragma once

#include <cstdint>

// Microsecond stamps and durations of the network report, on the monotonic
// clock so that a reply of 1.2 s shows 1200 ms.
class QVNetTimer {
public:
    QVNetTimer() = delete;
    static std::int64_t getMicroSeconds();
    // Now minus `stamp`, never negative.
    static std::int64_t computeDurationSince(std::int64_t stamp);
};
