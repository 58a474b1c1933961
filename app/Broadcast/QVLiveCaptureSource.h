#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/Broadcast/QVAudioCapture.h"

namespace gfx {
class Bitmap;
}
namespace media {
class CameraSource;
}
namespace ui {
class FrameView;
class View;
}

class QVBeautyFilter;
class QVLiveFilter;
class QVPassThroughFilter;

class QVLiveCaptureSourceDelegate {
public:
    virtual ~QVLiveCaptureSourceDelegate() = default;
    // On the camera's thread: a filtered frame and its time on the shared clock.
    virtual void didOutputVideoPixelBuffer(const std::shared_ptr<const gfx::Bitmap>& pixelBuffer, const void* pixelBytes,
                                           std::uint64_t timeStamp) = 0;
    // On the microphone's thread.
    virtual void didOutputAudioData(const QVAudioBuffer& audioData, std::uint64_t timeStamp) = 0;
};

inline constexpr const char* CameraStatusOpenedNotification = "CameraStatusOpenedNotification";
inline constexpr const char* CameraStatusClosedNotification = "CameraStatusClosedNotification";

// The anchor's camera through the filter chain (crop, beauty, pass-through)
// into a preview, and, while uploading, every filtered frame and microphone
// buffer to the delegate with one millisecond clock for both.
class QVLiveCaptureSource : public QVAudioCaptureDelegate, public std::enable_shared_from_this<QVLiveCaptureSource> {
public:
    enum class Position { Back = 1, Front = 2 };
    struct Key {
    private:
        Key() = default;
        friend class QVLiveCaptureSource;
    };
    explicit QVLiveCaptureSource(Key);
    ~QVLiveCaptureSource() override;
    // Main thread.
    static std::shared_ptr<QVLiveCaptureSource> create();

    void setDelegate(std::weak_ptr<QVLiveCaptureSourceDelegate> delegate);
    std::shared_ptr<QVLiveCaptureSourceDelegate> delegate() const;

    void setIsRunning(bool running);
    bool isRunning() const { return isRunning_; }
    void setUpLoading(bool upLoading);
    bool upLoading() const { return upLoading_; }
    void setPreView(const std::shared_ptr<ui::View>& view);
    std::shared_ptr<ui::View> preView() const { return preView_.lock(); }
    void setBeautyFace(bool beautyFace);
    bool isBeautyFace() const { return beautyFace_; }
    // Switches to the other camera whatever the argument.
    void setCaptureDevicePosition(Position position);
    Position captureDevicePosition() const;
    // Only the rear camera has a torch.
    void setTorchOn(bool on);
    bool isTorchOn() const;
    void setMuted(bool muted);
    bool muted() const;
    void setFrameRate(std::uint64_t frameRate);
    std::uint64_t frameRate() const { return frameRate_; }

    // The chain as stage names, camera first ("camera", "crop", ...).
    std::vector<std::string> filterChain() const;
    std::shared_ptr<QVLiveFilter> filter() const;
    std::shared_ptr<QVLiveFilter> emptyFilter() const;
    const std::shared_ptr<ui::FrameView>& filterPreviewView() const { return filterPreviewView_; }
    const std::shared_ptr<QVAudioCapture>& audioCapture() const { return audioCapture_; }
    // Whether the camera's input is detached (another screen has the camera).
    bool isCameraFrozen() const { return cameraFrozen_; }
    // Whether the screen is kept from sleeping while capturing.
    static bool isIdleTimerDisabled();

    // One camera frame through the chain (the camera's thread calls it).
    void processCameraFrame(std::shared_ptr<gfx::Bitmap> frame);
    void processVideo(const std::shared_ptr<const gfx::Bitmap>& output);
    std::uint64_t getTimeStamp();
    void willOutputAudioData(QVAudioCapture& capture, const QVAudioBuffer& audioBuffer) override;

    void willEnterBackground();
    void willEnterForeground();
    void openCamera();
    void closeCamera();

private:
    void setUp();
    void rebuildChain();
    void processVideo(const std::shared_ptr<const gfx::Bitmap>& output, std::optional<std::uint64_t> captured);
    void showInPreview(std::shared_ptr<const gfx::Bitmap> frame);
    void updateCameraPause();

    mutable std::mutex mutex_;  // the chain and the delegate
    std::weak_ptr<QVLiveCaptureSourceDelegate> delegate_;
    std::atomic<bool> isRunning_{false};
    std::atomic<bool> upLoading_{false};
    std::atomic<bool> beautyFace_{false};
    std::atomic<std::uint64_t> frameRate_{24};
    std::weak_ptr<ui::View> preView_;
    std::shared_ptr<media::CameraSource> videoCamera_;
    std::shared_ptr<QVAudioCapture> audioCapture_;
    std::shared_ptr<QVLiveFilter> filter_;
    std::shared_ptr<QVLiveFilter> emptyFilter_;
    bool cropFilter_ = false;  // under mutex_
    std::shared_ptr<ui::FrameView> filterPreviewView_;
    std::atomic<std::int64_t> timestamp_;  // clock origin in ms; kUnset until the first request
    std::atomic<std::int64_t> lastVideoSlot_{-1};  // frame slot of the last frame sent; reset with the upload
    std::atomic<std::int64_t> firstVideoTime_{-1};  // where the upload's frame grid starts; reset with it
    std::atomic<bool> torchOn_{false};
    std::atomic<bool> cameraFrozen_{false};
    std::atomic<bool> inBackground_{false};
    std::mutex previewMutex_;
    std::shared_ptr<const gfx::Bitmap> pendingPreview_;  // under previewMutex_
    bool previewScheduled_ = false;                      // under previewMutex_
};
