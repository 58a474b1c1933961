#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/base/Result.h"

namespace media {

// One open sound device playing interleaved signed 16-bit samples pulled from
// a callback on the device's own thread. Falls back to SDL's dummy driver
// when no real device opens (so the audio clock still runs, as in CI).
class AudioOutput {
public:
    using Pull = std::function<void(std::span<std::int16_t>)>;

    struct Format {
        int rate = 44100;
        int channels = 2;
        int bufferFrames = 1024;
        bool dummy = false;  // no sound reaches a speaker
    };

    // Opens and starts the device. The pull must stay valid until close().
    static base::Result<std::unique_ptr<AudioOutput>> open(int rate, int channels, Pull pull);
    ~AudioOutput();  // close()
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    const Format& format() const { return format_; }
    // Stops the device; waits for a running pull to return (call off the main thread).
    void close();

private:
    AudioOutput() = default;
    static void callback(void* userdata, std::uint8_t* stream, int length);

    std::uint32_t device_ = 0;
    Format format_;
    Pull pull_;
};

} // namespace media
