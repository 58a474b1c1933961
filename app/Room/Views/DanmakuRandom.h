#pragma once

#include <cstdint>

// The random numbers of the danmaku and banners (start lanes, speeds): one
// source for the process that tests seed. Main thread only.
class DanmakuRandom {
public:
    // A non-negative number, as rand() gives.
    static std::uint32_t next();
    static void seed(std::uint32_t value);
};

// Seconds of the media clock (the base clock's monotonic time), as
// CACurrentMediaTime gives them.
double danmakuMediaTime();
