#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/base/Error.h"

class QVAACHardEncoder;
class QVLiveAudioStreamingConfiguration;
class QVLiveFrame;

// One microphone buffer: interleaved signed 16-bit PCM.
struct QVAudioBuffer {
    std::uint32_t numberOfChannels = 2;
    std::uint32_t dataByteSize = 0;
    const void* data = nullptr;
};

// Where encoded audio goes: one call per AAC frame, or one with an error.
class QVLiveAACEncodeDelegate {
public:
    virtual ~QVLiveAACEncodeDelegate() = default;
    virtual void didAudioEncoder(const std::shared_ptr<QVLiveFrame>& frame, const std::optional<base::Error>& error) = 0;
};

// What the session asks of an audio encoder.
class QVLiveAACEncoderInterface {
public:
    virtual ~QVLiveAACEncoderInterface() = default;
    // A buffer with the shared clock's time of its arrival (its last sample).
    virtual void encodeAudioData(const QVAudioBuffer& audioData, std::uint64_t timeStamp) = 0;
    virtual void stopEncoder() = 0;
    virtual std::shared_ptr<QVLiveAACEncodeDelegate> delegate() const = 0;
    virtual void setDelegate(std::weak_ptr<QVLiveAACEncodeDelegate> delegate) = 0;
};

// The facade the session creates: with the configuration's hardware flag it
// owns the working encoder, without it every call does nothing.
class QVLiveAACEncoder : public QVLiveAACEncoderInterface {
public:
    explicit QVLiveAACEncoder(const std::shared_ptr<QVLiveAudioStreamingConfiguration>& configuration);
    ~QVLiveAACEncoder() override;
    static std::shared_ptr<QVLiveAACEncoder> initWithAudioStreamConfiguration(
        const std::shared_ptr<QVLiveAudioStreamingConfiguration>& configuration);

    void encodeAudioData(const QVAudioBuffer& audioData, std::uint64_t timeStamp) override;
    void stopEncoder() override;
    std::shared_ptr<QVLiveAACEncodeDelegate> delegate() const override { return aacDelegate_.lock(); }
    void setDelegate(std::weak_ptr<QVLiveAACEncodeDelegate> delegate) override;

    const std::shared_ptr<QVAACHardEncoder>& aacEncoder() const { return aacEncoder_; }

private:
    std::shared_ptr<QVAACHardEncoder> aacEncoder_;
    std::weak_ptr<QVLiveAACEncodeDelegate> aacDelegate_;
};
