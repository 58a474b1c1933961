#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Broadcast/QVLiveH264Encoder.h"
#include "platform/base/ObserverToken.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace base {
class Data;
}

// H.264 with libx264 through libavcodec at the video configuration's
// settings: Main profile, CABAC, no B-frames, one slice per frame, SPS and
// PPS only as global headers, no scene-cut key frames, the average bit rate
// with a one-second VBV of bit rate x 1.5 / 8 bytes, told 24 frames a second,
// no look-ahead. Only slices reach the delegate, one frame per NAL unit with
// the capture time and the parameter sets of the first key frame. Frames are
// refused while the app is not active; becoming active starts a fresh encoder.
class QVH264HardEncoder : public QVLiveH264EncoderInterface, public std::enable_shared_from_this<QVH264HardEncoder> {
public:
    static constexpr const char* kPreset = "superfast";
    static constexpr const char* kPropertyErrorDomain = "QuenVarH264Code";
    static constexpr const char* kEncodeErrorDomain = "h264硬件编码失败";

    struct Key {
    private:
        Key() = default;
        friend class QVH264HardEncoder;
    };
    QVH264HardEncoder(Key, const std::shared_ptr<QVLiveVideoStreamingConfiguration>& configuration);
    ~QVH264HardEncoder() override;
    static std::shared_ptr<QVH264HardEncoder> initWithVideoStreamConfiguration(
        const std::shared_ptr<QVLiveVideoStreamingConfiguration>& configuration);

    void encodeImageBuffer(const std::shared_ptr<const gfx::Bitmap>& imageBuffer, const void* pixelBytes,
                           std::uint64_t timeStamp) override;
    // Drains what the encoder holds; the encoder stays usable.
    void stopEncoder() override;
    // Never waits for an encode in progress: the frame after it is the key frame.
    void requestKeyFrame() override { keyFrameRequested_ = true; }
    std::shared_ptr<QVLiveH264EncodeDelegate> delegate() const override { return h264Delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVLiveH264EncodeDelegate> delegate) override { h264Delegate_ = std::move(delegate); }

    void willEnterBackground();
    void willEnterForeground();

    // Facts for tests and the benchmark.
    std::int64_t frameCount() const;
    // The submitted frames (1-based counts) that asked for a key frame.
    std::vector<std::int64_t> forcedKeyFrames() const;
    bool isBackGround() const;
    bool hasSession() const;
    // The encoder's option text, e.g. the preset.
    static std::string settingsDescription();

private:
    using Outputs = std::vector<std::pair<std::shared_ptr<QVLiveFrame>, std::optional<base::Error>>>;
    // Under the lock; what they produce is handed to the delegate after it.
    void setupCompressionSession();
    void closeSession(Outputs* out);
    void drain(bool flush, Outputs& out);
    void collect(const AVPacket& packet, std::uint64_t timestamp, Outputs& out) const;
    void hand(const Outputs& out) const;

    std::shared_ptr<QVLiveVideoStreamingConfiguration> configuration_;
    std::weak_ptr<QVLiveH264EncodeDelegate> h264Delegate_;
    mutable std::mutex mutex_;  // the session is rebuilt on the main thread while frames come on the camera's queue
    AVCodecContext* context_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    std::int64_t frameCount_ = 0;
    std::int64_t nextPts_ = 0;
    std::deque<std::pair<std::int64_t, std::uint64_t>> pending_;  // pts -> capture time
    std::vector<std::int64_t> forcedKeyFrames_;
    std::shared_ptr<base::Data> sps_;
    std::shared_ptr<base::Data> pps_;
    bool isBackGround_ = false;
    std::atomic<bool> keyFrameRequested_{false};
    base::ObserverToken resignObserver_;
    base::ObserverToken activeObserver_;
};
