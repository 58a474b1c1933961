#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/base/Result.h"

namespace media {

// A source of sound on the process's one sound device (44.1 kHz stereo,
// signed 16-bit): every open source is pulled on the device's thread and
// mixed. The device falls back to SDL's dummy driver when no real one opens
// (so audio clocks still run, as in CI, where the dummy driver allows a
// single device only, hence one device shared by all players).
class AudioOutput {
public:
    using Pull = std::function<void(std::span<std::int16_t>)>;

    struct Format {
        int rate = 44100;
        int channels = 2;
        int bufferFrames = 1024;
        bool dummy = false;  // no sound reaches a speaker
    };

    // Adds a source; `pull` stays in use until close().
    static base::Result<std::unique_ptr<AudioOutput>> open(Pull pull);
    AudioOutput() = default;  // closed; use open()
    ~AudioOutput();  // close()
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    const Format& format() const { return format_; }
    // Removes the source; waits for a running pull to return (call off the main thread).
    void close();

private:
    int id_ = 0;
    Format format_;
};

} // namespace media
