#pragma once
// Timing helpers the benchmarks share.

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench_timing {

// The calling thread's CPU time in milliseconds.
inline double mainThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// The value at fraction `q` (0.5 the median, 0.99 the p99); 0 for no values.
inline double percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(double(values.size()) * q))];
}

} // namespace bench_timing
