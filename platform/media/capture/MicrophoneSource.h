#pragma once

#include <cstdint>
#include <functional>

namespace media {

// Where the anchor's sound comes from: interleaved signed 16-bit PCM in
// buffers of a fixed number of frames, on the source's own thread.
class MicrophoneSource {
public:
    using BufferHandler = std::function<void(const std::int16_t* samples, int frames, int channels)>;

    virtual ~MicrophoneSource() = default;

    virtual void setBufferHandler(BufferHandler handler) = 0;  // before start
    virtual void start() = 0;
    // Returns once the source's thread has ended (never from the handler).
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
};

}  // namespace media
