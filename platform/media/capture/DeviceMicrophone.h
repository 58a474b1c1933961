#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Result.h"
#include "platform/media/capture/MicrophoneSource.h"

struct AVFrame;
struct SwrContext;

namespace media {

class CaptureDeviceInput;

// A real microphone (ALSA, PulseAudio, or any FFmpeg input device such as
// lavfi), converted to interleaved s16 at the wanted rate and channel count
// and handed over in buffers of a fixed number of frames.
class DeviceMicrophone : public MicrophoneSource {
    struct Key {};

public:
    // Opens the device at once, so a missing one is known before start.
    static base::Result<std::shared_ptr<DeviceMicrophone>> open(const std::string& name, int sampleRate, int channels,
                                                                int framesPerBuffer = 1024);
    DeviceMicrophone(Key, std::string name, int sampleRate, int channels, int framesPerBuffer);
    ~DeviceMicrophone() override;

    void setBufferHandler(BufferHandler handler) override { handler_ = std::move(handler); }
    void start() override;
    void stop() override;
    bool isRunning() const override { return running_; }
    int sampleRate() const override { return sampleRate_; }
    int channels() const override { return channels_; }

private:
    base::Result<void> openInput();
    void run();
    void convert(const AVFrame* frame);

    const std::string name_;
    const int sampleRate_, channels_, framesPerBuffer_;
    std::atomic<bool> running_{false};
    BufferHandler handler_;
    std::unique_ptr<CaptureDeviceInput> input_;
    SwrContext* resampler_ = nullptr;   // microphone thread only
    std::vector<std::int16_t> pending_; // converted samples not yet handed over
    bool broken_ = false;               // microphone thread only
    std::thread thread_;
};

}  // namespace media
