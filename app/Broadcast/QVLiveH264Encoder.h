#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/base/Error.h"

namespace gfx {
class Bitmap;
}

class QVLiveFrame;
class QVLiveVideoStreamingConfiguration;
class QVH264HardEncoder;

// Where encoded video goes: one call per NAL unit, or one with an error.
class QVLiveH264EncodeDelegate {
public:
    virtual ~QVLiveH264EncodeDelegate() = default;
    virtual void didVideoEncoder(const std::shared_ptr<QVLiveFrame>& frame, const std::optional<base::Error>& error) = 0;
};

// What the session asks of a video encoder.
class QVLiveH264EncoderInterface {
public:
    virtual ~QVLiveH264EncoderInterface() = default;
    // A filtered camera frame (32-bit ARGB rows) with its capture time in ms.
    virtual void encodeImageBuffer(const std::shared_ptr<const gfx::Bitmap>& imageBuffer, const void* pixelBytes,
                                   std::uint64_t timeStamp) = 0;
    virtual void stopEncoder() = 0;
    // The next frame encoded is a key frame (any thread; a receiver waits for one).
    virtual void requestKeyFrame() {}
    virtual std::shared_ptr<QVLiveH264EncodeDelegate> delegate() const = 0;
    virtual void setDelegate(std::weak_ptr<QVLiveH264EncodeDelegate> delegate) = 0;
};

// The facade the session creates: with the configuration's hardware flag it
// owns the working encoder, without it every call does nothing.
class QVLiveH264Encoder : public QVLiveH264EncoderInterface {
public:
    explicit QVLiveH264Encoder(const std::shared_ptr<QVLiveVideoStreamingConfiguration>& configuration);
    ~QVLiveH264Encoder() override;
    static std::shared_ptr<QVLiveH264Encoder> initWithVideoStreamConfiguration(
        const std::shared_ptr<QVLiveVideoStreamingConfiguration>& configuration);

    void encodeImageBuffer(const std::shared_ptr<const gfx::Bitmap>& imageBuffer, const void* pixelBytes,
                           std::uint64_t timeStamp) override;
    void stopEncoder() override;
    void requestKeyFrame() override;
    std::shared_ptr<QVLiveH264EncodeDelegate> delegate() const override { return h264Delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVLiveH264EncodeDelegate> delegate) override;

    const std::shared_ptr<QVH264HardEncoder>& h264Encoder() const { return h264Encoder_; }

private:
    std::shared_ptr<QVH264HardEncoder> h264Encoder_;
    std::weak_ptr<QVLiveH264EncodeDelegate> h264Delegate_;
};
