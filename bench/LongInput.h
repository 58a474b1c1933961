// Long inputs: the per-unit cost of one input 1,000 times its usual size
// against the usual input's, on the calling thread's CPU clock. Medians of
// rounds, with their range; 1 means the cost grows as the input does.
#pragma once

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <functional>
#include <vector>

namespace bench_long {

inline double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Growth {
    double median = -1, low = -1, high = -1;
    int rounds = 0;
};

// `usual` handles the usual input once, `large` the large one once; each
// returns its size in units (0 on failure). The usual one runs `usualTimes`
// times a round so both sides take about as long. `untimed` runs after each
// side, outside the clock: sides that keep what they made (as a caller
// would) drop it there, so both sides take as much fresh memory.
inline Growth growthPerUnit(const std::function<double()>& usual, const std::function<double()>& large,
                            int usualTimes, int rounds = 7, const std::function<void()>& untimed = {}) {
    auto release = [&] {
        if (untimed) untimed();
        // glibc defers merging freed chunks to the next large request: the
        // drop's own work, done here rather than in the next side's clock.
        malloc_trim(0);
    };
    std::vector<double> ratios;
    usual();
    large();  // warms both up
    release();
    for (int round = 0; round < rounds; ++round) {
        double usualUnits = 0;
        double start = threadCpuSeconds();
        for (int i = 0; i < usualTimes; ++i) usualUnits += usual();
        const double usualCost = (threadCpuSeconds() - start) / usualUnits;
        release();
        start = threadCpuSeconds();
        const double largeUnits = large();
        const double largeCost = (threadCpuSeconds() - start) / largeUnits;
        release();
        if (usualUnits > 0 && largeUnits > 0 && usualCost > 0) ratios.push_back(largeCost / usualCost);
    }
    Growth growth;
    if (ratios.empty()) return growth;
    std::sort(ratios.begin(), ratios.end());
    growth = {ratios[ratios.size() / 2], ratios.front(), ratios.back(), static_cast<int>(ratios.size())};
    return growth;
}

inline void printGrowth(const char* what, const Growth& growth) {
    std::printf("long input: %s, per unit %.3f of the usual (%.3f-%.3f over %d rounds)\n", what, growth.median,
                growth.low, growth.high, growth.rounds);
}

} // namespace bench_long
