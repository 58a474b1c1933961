#pragma once
// Timing helpers the benchmarks share.

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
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

// The 99th percentile of each round, for telling a loaded machine (rounds
// far apart) from a regression (all rounds up).
struct RoundSpread {
    std::size_t rounds = 0;
    double median = 0;
    double low = 0;
    double high = 0;
};

inline RoundSpread p99Spread(const std::vector<std::vector<double>>& rounds) {
    std::vector<double> p99s;
    for (const auto& round : rounds)
        if (!round.empty()) p99s.push_back(percentile(round, 0.99));
    if (p99s.empty()) return {};
    std::sort(p99s.begin(), p99s.end());
    return {p99s.size(), p99s[p99s.size() / 2], p99s.front(), p99s.back()};
}

// One run's values in `count` consecutive rounds of equal length (the last
// takes what is left).
inline std::vector<std::vector<double>> splitIntoRounds(const std::vector<double>& values, std::size_t count) {
    std::vector<std::vector<double>> rounds;
    if (values.empty() || count == 0) return rounds;
    count = std::min(count, values.size());
    const std::size_t each = values.size() / count;
    for (std::size_t i = 0; i < count; ++i) {
        auto from = values.begin() + static_cast<std::ptrdiff_t>(i * each);
        auto to = i + 1 == count ? values.end() : from + static_cast<std::ptrdiff_t>(each);
        rounds.emplace_back(from, to);
    }
    return rounds;
}

// "<what>: p99 of N rounds: median M ms, L-H ms (spread S%)".
inline void printP99Spread(const char* what, const std::vector<std::vector<double>>& rounds) {
    const RoundSpread spread = p99Spread(rounds);
    std::printf("%s: p99 of %zu rounds: median %.2f ms, %.2f-%.2f ms (spread %.0f%%)\n", what, spread.rounds,
                spread.median, spread.low, spread.high,
                spread.median > 0 ? (spread.high - spread.low) / spread.median * 100 : 0.0);
}

// The same for one run cut into `count` consecutive rounds.
inline void printP99Spread(const char* what, const std::vector<double>& values, std::size_t count = 5) {
    printP99Spread(what, splitIntoRounds(values, count));
}

} // namespace bench_timing
