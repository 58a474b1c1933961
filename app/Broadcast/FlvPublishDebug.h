#pragma once

#include <atomic>
#include <cstdint>

// The publisher's counters: written on its upload queue, reset and read on
// the main thread.
struct FlvPublishDebug {
    std::atomic<double> dataFlow{0};          // bytes handed to the socket since start, framing included
    std::atomic<double> bandwidth{0};         // bytes of the current one-second window
    std::atomic<double> currentBandwidth{0};  // bytes of the last complete window: bytes per second
    std::atomic<double> bandwidthTs{0};       // start of the current window, monotonic ms
    std::atomic<bool> isCapturedVideoData{false};
    std::atomic<bool> isCapturedAudioData{false};
    std::atomic<std::int64_t> capturedVideoCount{0};
    std::atomic<std::int64_t> capturedAudioCount{0};

    // What start and clean-up reset (the bandwidth figures stay).
    void resetForStart() {
        dataFlow = 0;
        bandwidthTs = 0;
        capturedAudioCount = 0;
        capturedVideoCount = 0;
        isCapturedAudioData = false;
        isCapturedVideoData = false;
    }
};
