#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/Broadcast/QVLiveAACEncoder.h"

struct AVAudioFifo;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;

// AAC-LC with FFmpeg's "aac" encoder at 128 kbit/s. Microphone buffers go
// through a PCM FIFO, each consumed once, and one AAC frame comes out per 1024
// samples. A frame's time is the shared clock's time of its first sample:
// sample positions anchored to the clock (a buffer arrives when its last
// sample was captured; the encoder's priming delay counts too), the anchor
// set again when count and clock disagree by more than 100 ms. Runs on the
// thread that delivers the buffers, the delegate called on it.
class QVAACHardEncoder : public QVLiveAACEncoderInterface {
public:
    static constexpr std::int64_t kBitRate = 128000;
    static constexpr double kAnchorToleranceMs = 100;
    static constexpr const char* kErrorDomain = "AVFoundationErrorDomain";

    explicit QVAACHardEncoder(std::shared_ptr<QVLiveAudioStreamingConfiguration> configuration);
    ~QVAACHardEncoder() override;
    QVAACHardEncoder(const QVAACHardEncoder&) = delete;
    QVAACHardEncoder& operator=(const QVAACHardEncoder&) = delete;

    // Creates the encoder when there is none; whether one exists afterwards.
    bool createAudioConvert();
    void encodeAudioData(const QVAudioBuffer& audioData, std::uint64_t timeStamp) override;
    // Nothing: frames come out as their samples arrive.
    void stopEncoder() override {}
    std::shared_ptr<QVLiveAACEncodeDelegate> delegate() const override { return aacDelegate_.lock(); }
    void setDelegate(std::weak_ptr<QVLiveAACEncodeDelegate> delegate) override { aacDelegate_ = std::move(delegate); }

    // Samples taken in so far.
    std::int64_t samplesIn() const { return samplesQueued_; }

private:
    void encodeQueuedFrames();
    void report(const std::shared_ptr<QVLiveFrame>& frame, const std::optional<base::Error>& error);

    std::shared_ptr<QVLiveAudioStreamingConfiguration> configuration_;
    std::weak_ptr<QVLiveAACEncodeDelegate> aacDelegate_;
    AVCodecContext* converter_ = nullptr;
    AVAudioFifo* fifo_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    std::vector<std::int16_t> chunk_;
    std::int64_t samplesQueued_ = 0;
    std::int64_t samplesEncoded_ = 0;
    bool hasAnchor_ = false;
    double anchorTimeMs_ = 0;
    std::int64_t anchorSample_ = 0;
    std::int64_t lastTimestamp_ = -1;  // of the last frame sent: times only go forward
};
