#pragma once

#include <cstdint>

// The random numbers of the interface (where a lane starts, how long a flight
// lasts): one source for the process, unpredictable unless a test seeds it,
// after which the same seed gives the same numbers. Main thread only.

namespace ui {

class RandomSource {
public:
    RandomSource() = delete;

    // A uniformly distributed 32-bit number, as arc4random gives one.
    static std::uint32_t next();
    static void seed(std::uint32_t value);
};

} // namespace ui
