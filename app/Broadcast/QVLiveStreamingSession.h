#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/Broadcast/FlvPublisher.h"
#include "app/Broadcast/QVLiveAACEncoder.h"
#include "app/Broadcast/QVLiveCaptureSource.h"
#include "app/Broadcast/QVLiveH264Encoder.h"
#include "platform/gfx/Color.h"

namespace base {
class Dictionary;
}

class QVLiveAudioStreamingConfiguration;
class QVLiveStream;
class QVLiveVideoStreamingConfiguration;

// The go-live screens' one object: capture, the two encoders and the
// publisher, the start and speed reports, the network banner, and the
// error block when publishing ends. Main thread, except the frame routes.
class QVLiveStreamingSession : public QVLiveCaptureSourceDelegate,
                               public QVLiveH264EncodeDelegate,
                               public QVLiveAACEncodeDelegate,
                               public FlvPublisherDelegate,
                               public std::enable_shared_from_this<QVLiveStreamingSession> {
public:
    struct Key {
    private:
        Key() = default;
        friend class QVLiveStreamingSession;
    };
    explicit QVLiveStreamingSession(Key);
    ~QVLiveStreamingSession() override;
    static std::shared_ptr<QVLiveStreamingSession> create();

    void setStream(std::shared_ptr<QVLiveStream> stream) { stream_ = std::move(stream); }
    const std::shared_ptr<QVLiveStream>& stream() const { return stream_; }
    void setErrorBlock(std::function<void()> block) { errorBlock_ = std::move(block); }
    // Why the last publishing ended, when it was not a stop asked for here
    // (the text the room shows); nothing while uploading or after a stop.
    const std::optional<std::string>& finishedError() const { return finishedError_; }
    void setIsRunning(bool running);
    bool isRunning() const { return isRunning_; }
    void setUpLoading(bool upLoading);
    bool upLoading() const { return upLoading_; }
    void setPreView(const std::shared_ptr<ui::View>& view);
    std::shared_ptr<ui::View> preView() const { return preView_.lock(); }

    void setCaptureDevicePosition(QVLiveCaptureSource::Position position);
    QVLiveCaptureSource::Position captureDevicePosition() const;
    void setTorchOn(bool on);
    bool isTorchOn() const;
    void setBeautyFace(bool beautyFace);
    bool isBeautyFace() const;
    void setMuted(bool muted);
    bool isMuted() const;
    std::string preViewDebug() const;

    const std::shared_ptr<QVLiveCaptureSource>& captureSource() const { return captureSource_; }
    const std::shared_ptr<FlvPublisher>& publisher() const { return publisher_; }
    bool hasEncoders() const;

    // The reports' dictionaries as they are sent.
    std::shared_ptr<base::Dictionary> clientInfo(bool withCameraName) const;
    std::shared_ptr<base::Dictionary> startReportDataInfo() const;
    std::shared_ptr<base::Dictionary> speedReportDataInfo() const;
    // Kilobytes a second from the publisher's kilobits a second, both whole.
    static int sendSpeedKilobytes(double speedKilobits) { return static_cast<int>(speedKilobits) / 8; }

    // The in-app notification bar for an unsteady network. The banner
    // manager lives elsewhere; it installs itself here (tests record).
    using NetworkBannerPresenter = std::function<void(const gfx::Color& background, const std::string& content, int level)>;
    static void setNetworkBannerPresenter(NetworkBannerPresenter presenter);
    static void resetNetworkBreakCounter();

    // QVLiveCaptureSourceDelegate
    void didOutputVideoPixelBuffer(const std::shared_ptr<const gfx::Bitmap>& pixelBuffer, const void* pixelBytes,
                                   std::uint64_t timeStamp) override;
    void didOutputAudioData(const QVAudioBuffer& audioData, std::uint64_t timeStamp) override;
    // Encoder delegates
    void didVideoEncoder(const std::shared_ptr<QVLiveFrame>& frame, const std::optional<base::Error>& error) override;
    void didAudioEncoder(const std::shared_ptr<QVLiveFrame>& frame, const std::optional<base::Error>& error) override;
    // FlvPublisherDelegate
    void onPublisherServerIsReadly() override;
    void onPublisherServerIsFinished(std::int64_t code, const std::optional<std::string>& errorMessage) override;
    void onDataReport(std::uint32_t dataFlow, std::uint16_t bandwidth) override;
    void onPublisherServerNetworkIsBreaken() override;
    void onPublisherWantsKeyFrame() override;

private:
    void setUp();

    std::shared_ptr<QVLiveStream> stream_;
    bool isRunning_ = false;
    bool upLoading_ = false;
    std::weak_ptr<ui::View> preView_;
    std::function<void()> errorBlock_;
    std::optional<std::string> finishedError_;
    std::shared_ptr<QVLiveCaptureSource> captureSource_;
    std::shared_ptr<FlvPublisher> publisher_;
    std::shared_ptr<QVLiveVideoStreamingConfiguration> videoConfiguration_;
    std::shared_ptr<QVLiveAudioStreamingConfiguration> audioConfiguration_;
    mutable std::mutex encoderMutex_;  // the encoders, read by the frame threads
    std::shared_ptr<QVLiveH264EncoderInterface> videoEncoder_;
    std::shared_ptr<QVLiveAACEncoderInterface> audioEncoder_;
};
