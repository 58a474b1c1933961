#pragma once

#include <atomic>
#include <cstdint>

// A counter a render reads when it starts; once the value has moved on, the
// render is stale. It only ever grows by one.
class QVSentinel {
public:
    std::int32_t value() const { return value_.load(std::memory_order_acquire); }
    // Adds one and returns the new value.
    std::int32_t increase() { return value_.fetch_add(1, std::memory_order_acq_rel) + 1; }

private:
    std::atomic<std::int32_t> value_{0};
};
