#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "platform/base/ClockCondition.h"
#include "platform/base/TimePoint.h"
#include "platform/media/capture/MicrophoneSource.h"

namespace media {

// A microphone without hardware: interleaved signed 16-bit PCM, a quiet tone
// with a 1 kHz beep of 100 ms at each whole second of the pattern clock, in
// buffers handed over on the microphone's own thread once their last sample
// has been "captured" by the base clock.
class SyntheticMicrophone : public MicrophoneSource {
public:

    SyntheticMicrophone(int sampleRate, int channels, int framesPerBuffer = 1024);
    ~SyntheticMicrophone() override;
    SyntheticMicrophone(const SyntheticMicrophone&) = delete;
    SyntheticMicrophone& operator=(const SyntheticMicrophone&) = delete;

    void setBufferHandler(BufferHandler handler) override;
    void start() override;
    void stop() override;
    bool isRunning() const override { return running_; }
    int sampleRate() const override { return sampleRate_; }
    int channels() const override { return channels_; }

    // The sample at a moment of the pattern clock (all channels alike).
    static std::int16_t sampleAt(base::Duration patternTime);

private:
    void run(base::TimePoint start);

    const int sampleRate_, channels_, framesPerBuffer_;
    std::atomic<bool> running_{false};
    bool stopping_ = false;  // under wake_'s lock
    BufferHandler handler_;
    base::ClockCondition wake_;
    std::thread thread_;
    std::vector<std::int16_t> buffer_;
};

}  // namespace media
