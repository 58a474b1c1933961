#pragma once

// Nonces for signed requests: random in 0..9999, and never the same twice
// within one second. The server refuses a (token, ts, nonce, mac) it has seen
// as a repeat, and two requests with the same values in the same second sign
// alike but for the nonce: a random draw alone would now and then repeat one.
// Not thread-safe: the caller holds its own lock.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>

class QVRequestNonces {
public:
    static constexpr std::uint32_t kCount = 10000;

    explicit QVRequestNonces(std::uint32_t seed) : generator_(seed) {}

    // A nonce for a request signed at `ts` (seconds).
    std::uint32_t next(std::int64_t ts);

private:
    std::mt19937 generator_;
    std::int64_t second_ = std::numeric_limits<std::int64_t>::min();
    std::bitset<kCount> used_;
    std::size_t usedCount_ = 0;
};
