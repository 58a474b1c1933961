#include "app/Broadcast/QVLiveCaptureSource.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include <spdlog/spdlog.h>

#include "app/Broadcast/QVBeautyFilter.h"
#include "app/Broadcast/QVLiveVideoStreamingConfiguration.h"
#include "app/Broadcast/QVPassThroughFilter.h"
#include "platform/base/AppEvent.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Bitmap.h"
#include "platform/media/capture/CaptureDevices.h"
#include "platform/media/capture/CaptureFilters.h"
#include "platform/ui/FrameView.h"

namespace {
constexpr std::int64_t kCaptureClockUnset = std::numeric_limits<std::int64_t>::min();
// Capture sources that keep the screen awake now.
std::atomic<int> gCaptureSourceAwakeHolders{0};
// Set while the camera's own thread runs a frame: it cannot wait for itself.
thread_local bool tCaptureSourceInCameraFrame = false;

std::int64_t captureSourceNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(base::Clock::now().time_since_epoch()).count();
}
}  // namespace

QVLiveCaptureSource::QVLiveCaptureSource(Key) : timestamp_(kCaptureClockUnset) {}

std::shared_ptr<QVLiveCaptureSource> QVLiveCaptureSource::create() {
    auto source = std::make_shared<QVLiveCaptureSource>(Key{});
    source->setUp();
    return source;
}

bool QVLiveCaptureSource::isIdleTimerDisabled() { return gCaptureSourceAwakeHolders > 0; }

void QVLiveCaptureSource::setUp() {
    const auto configuration = QVLiveVideoStreamingConfiguration::defaultConfiguration();
    std::weak_ptr<QVLiveCaptureSource> weakSelf = weak_from_this();
    frameRate_ = configuration->videoFrameRate;
    const auto cameraName = base::DeviceSettings::shared().setting("camera").value_or("synthetic");
    auto camera = media::openCameraSource(cameraName, 480, 640, static_cast<int>(configuration->videoFrameRate));
    if (!camera) spdlog::warn("capture: no camera: {}", camera.error().description());
    if (camera && *camera) {
        videoCamera_ = *camera;
        videoCamera_->setPosition(media::CameraSource::Position::Front);
        videoCamera_->setFrameHandler([weakSelf](std::shared_ptr<gfx::Bitmap> frame) {
            auto self = weakSelf.lock();
            if (!self) return;
            tCaptureSourceInCameraFrame = true;
            self->processCameraFrame(std::move(frame));
            self.reset();  // may be the last owner: destroyed while the flag is up
            tCaptureSourceInCameraFrame = false;
        });
    }
    audioCapture_ = QVAudioCapture::create();
    audioCapture_->setDelegate(std::static_pointer_cast<QVAudioCaptureDelegate>(shared_from_this()));

    filterPreviewView_ = ui::FrameView::create(
        gfx::Rect(0, 0, base::DeviceSettings::shared().screenWidth(), base::DeviceSettings::shared().screenHeight()));
    filterPreviewView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    filterPreviewView_->setClipsToBounds(true);

    ++gCaptureSourceAwakeHolders;

    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserver(this, base::ApplicationWillResignActiveNotification, nullptr, [weakSelf](const base::Notification&) {
        if (auto self = weakSelf.lock()) self->willEnterBackground();
    });
    center.addObserver(this, base::ApplicationDidBecomeActiveNotification, nullptr, [weakSelf](const base::Notification&) {
        if (auto self = weakSelf.lock()) self->willEnterForeground();
    });
    center.addObserver(this, CameraStatusClosedNotification, nullptr, [weakSelf](const base::Notification&) {
        if (auto self = weakSelf.lock()) self->closeCamera();
    });
    center.addObserver(this, CameraStatusOpenedNotification, nullptr, [weakSelf](const base::Notification&) {
        if (auto self = weakSelf.lock()) self->openCamera();
    });
    setBeautyFace(true);
}

QVLiveCaptureSource::~QVLiveCaptureSource() {
    if (!inBackground_) --gCaptureSourceAwakeHolders;
    base::NotificationCenter::defaultCenter().removeObserver(this);
    if (audioCapture_) audioCapture_->stopRunning();
    if (!videoCamera_) return;
    if (tCaptureSourceInCameraFrame) {
        tCaptureSourceInCameraFrame = false;
        base::DispatchQueue::global().async([camera = std::move(videoCamera_)] { camera->stop(); });
        return;
    }
    videoCamera_->stop();
}

void QVLiveCaptureSource::setDelegate(std::weak_ptr<QVLiveCaptureSourceDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

std::shared_ptr<QVLiveCaptureSourceDelegate> QVLiveCaptureSource::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void QVLiveCaptureSource::setBeautyFace(bool beautyFace) {
    if (beautyFace == beautyFace_ && filter_) return;
    beautyFace_ = beautyFace;
    rebuildChain();
}

void QVLiveCaptureSource::rebuildChain() {
    const auto configuration = QVLiveVideoStreamingConfiguration::defaultConfiguration();
    std::shared_ptr<QVLiveFilter> filter;
    std::shared_ptr<QVLiveFilter> empty;
    if (beautyFace_) {
        auto beauty = std::make_shared<QVBeautyFilter>();
        beauty->setBlurRadiusInPixels(configuration->isClipVideo() ? 9 : 13);
        filter = std::move(beauty);
        empty = std::make_shared<QVPassThroughFilter>();
    } else {
        filter = std::make_shared<QVPassThroughFilter>();
    }
    std::lock_guard lock(mutex_);
    filter_ = std::move(filter);
    if (empty) emptyFilter_ = std::move(empty);
    cropFilter_ = configuration->isClipVideo();
}

std::vector<std::string> QVLiveCaptureSource::filterChain() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> chain{"camera"};
    if (cropFilter_) chain.push_back("crop");
    chain.push_back(dynamic_cast<QVBeautyFilter*>(filter_.get()) ? "QVBeautyFilter" : "QVPassThroughFilter");
    if (beautyFace_) chain.push_back("QVPassThroughFilter");
    chain.push_back("preview");
    return chain;
}

std::shared_ptr<QVLiveFilter> QVLiveCaptureSource::filter() const {
    std::lock_guard lock(mutex_);
    return filter_;
}

std::shared_ptr<QVLiveFilter> QVLiveCaptureSource::emptyFilter() const {
    std::lock_guard lock(mutex_);
    return emptyFilter_;
}

void QVLiveCaptureSource::processCameraFrame(std::shared_ptr<gfx::Bitmap> frame) {
    if (!frame || cameraFrozen_) return;
    std::shared_ptr<QVLiveFilter> filter, empty;
    bool crop = false, beauty = false;
    {
        std::lock_guard lock(mutex_);
        filter = filter_;
        empty = emptyFilter_;
        crop = cropFilter_;
        beauty = beautyFace_;
    }
    // The frame's time is when the camera handed it over; filtering takes
    // a varying while and must not jitter the stream's timing.
    const std::optional<std::uint64_t> captured =
        upLoading_ ? std::optional<std::uint64_t>(getTimeStamp()) : std::nullopt;
    if (captureDevicePosition() == Position::Front) media::mirrorHorizontally(*frame);
    std::shared_ptr<const gfx::Bitmap> picture = std::move(frame);
    if (crop) picture = std::make_shared<const gfx::Bitmap>(media::cropNormalized(*picture, gfx::Rect(0.125, 0, 0.75, 1)));
    const auto output = filter->processFrame(picture);
    const auto shown = beauty && empty ? empty->processFrame(output) : output;
    // The preview gets its own pixels: the compositor and the encoder would
    // otherwise use one surface from two threads.
    showInPreview(std::make_shared<const gfx::Bitmap>(shown->copy()));
    processVideo(output, captured);
}

void QVLiveCaptureSource::processVideo(const std::shared_ptr<const gfx::Bitmap>& output) {
    processVideo(output, std::nullopt);
}

void QVLiveCaptureSource::processVideo(const std::shared_ptr<const gfx::Bitmap>& output,
                                       std::optional<std::uint64_t> captured) {
    if (!upLoading_ || !output) return;
    auto target = delegate();
    if (!target) return;
    // Frames keep to the camera's grid of frame times, started by the first
    // frame of the upload so that a camera on time is stamped when it was
    // captured: a frame woken a few milliseconds late must not land in its
    // neighbour's slot, or a player sees two frames at one time. Each frame
    // takes a later slot than the last.
    const std::int64_t rate = static_cast<std::int64_t>(std::max<std::uint64_t>(frameRate_.load(), 1));
    const auto timeStamp = static_cast<std::int64_t>(captured ? *captured : getTimeStamp());
    std::int64_t first = -1;
    if (firstVideoTime_.compare_exchange_strong(first, timeStamp)) first = timeStamp;
    std::int64_t slot = (std::max<std::int64_t>(timeStamp - first, 0) * rate + 500) / 1000;
    const auto last = lastVideoSlot_.load();
    if (slot <= last) slot = last + 1;
    lastVideoSlot_ = slot;
    target->didOutputVideoPixelBuffer(output, nullptr, static_cast<std::uint64_t>(first + slot * 1000 / rate));
}

void QVLiveCaptureSource::willOutputAudioData(QVAudioCapture&, const QVAudioBuffer& audioBuffer) {
    if (!upLoading_) return;
    if (auto target = delegate()) target->didOutputAudioData(audioBuffer, getTimeStamp());
}

std::uint64_t QVLiveCaptureSource::getTimeStamp() {
    const std::int64_t now = captureSourceNowMs();
    std::int64_t origin = kCaptureClockUnset;
    // Whichever thread asks first after an upload starts sets the origin.
    if (timestamp_.compare_exchange_strong(origin, now)) return 0;
    return now > origin ? static_cast<std::uint64_t>(now - origin) : 0;
}

void QVLiveCaptureSource::showInPreview(std::shared_ptr<const gfx::Bitmap> frame) {
    {
        std::lock_guard lock(previewMutex_);
        pendingPreview_ = std::move(frame);
        if (previewScheduled_) return;  // the main queue takes the latest one
        previewScheduled_ = true;
    }
    std::weak_ptr<QVLiveCaptureSource> weakSelf = weak_from_this();
    base::DispatchQueue::main().async([weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        std::shared_ptr<const gfx::Bitmap> latest;
        {
            std::lock_guard lock(self->previewMutex_);
            latest = std::move(self->pendingPreview_);
            self->previewScheduled_ = false;
        }
        if (latest) self->filterPreviewView_->showFrame(std::move(latest));
    });
}

void QVLiveCaptureSource::setIsRunning(bool running) {
    if (running == isRunning_) return;
    isRunning_ = running;
    if (running) {
        if (videoCamera_) videoCamera_->start();
        updateCameraPause();
        audioCapture_->startRunning();
    } else {
        if (videoCamera_) videoCamera_->stop();
        audioCapture_->stopRunning();
    }
}

void QVLiveCaptureSource::setUpLoading(bool upLoading) {
    if (upLoading == upLoading_) return;
    upLoading_ = upLoading;
    timestamp_ = kCaptureClockUnset;
    lastVideoSlot_ = -1;
    firstVideoTime_ = -1;
}

void QVLiveCaptureSource::setPreView(const std::shared_ptr<ui::View>& view) {
    preView_ = view;
    filterPreviewView_->removeFromSuperview();
    if (!view) return;
    filterPreviewView_->setFrame(gfx::Rect(gfx::Point(0, 0), view->bounds().size));
    view->insertSubview(filterPreviewView_, 0);
}

void QVLiveCaptureSource::setCaptureDevicePosition(Position) {
    if (!videoCamera_) return;
    const auto next = videoCamera_->position() == media::CameraSource::Position::Front
                          ? media::CameraSource::Position::Back
                          : media::CameraSource::Position::Front;
    videoCamera_->setPosition(next);
    if (next == media::CameraSource::Position::Front) torchOn_ = false;
    setFrameRate(QVLiveVideoStreamingConfiguration::defaultConfiguration()->videoFrameRate);
}

QVLiveCaptureSource::Position QVLiveCaptureSource::captureDevicePosition() const {
    if (!videoCamera_) return Position::Front;
    return videoCamera_->position() == media::CameraSource::Position::Back ? Position::Back : Position::Front;
}

void QVLiveCaptureSource::setTorchOn(bool on) { torchOn_ = on && captureDevicePosition() == Position::Back; }

bool QVLiveCaptureSource::isTorchOn() const { return torchOn_; }

void QVLiveCaptureSource::setMuted(bool muted) { audioCapture_->setMuted(muted); }

bool QVLiveCaptureSource::muted() const { return audioCapture_->muted(); }

void QVLiveCaptureSource::setFrameRate(std::uint64_t frameRate) {
    frameRate_ = frameRate;
    if (videoCamera_ && frameRate > 0) videoCamera_->setFrameRate(static_cast<int>(frameRate));
}

void QVLiveCaptureSource::updateCameraPause() {
    if (!videoCamera_) return;
    if (inBackground_ || cameraFrozen_)
        videoCamera_->pause();
    else
        videoCamera_->resume();
}

void QVLiveCaptureSource::willEnterBackground() {
    if (!inBackground_.exchange(true)) --gCaptureSourceAwakeHolders;
    updateCameraPause();
}

void QVLiveCaptureSource::willEnterForeground() {
    if (inBackground_.exchange(false)) ++gCaptureSourceAwakeHolders;
    updateCameraPause();
}

void QVLiveCaptureSource::openCamera() {
    cameraFrozen_ = true;
    updateCameraPause();
}

void QVLiveCaptureSource::closeCamera() {
    cameraFrozen_ = false;
    updateCameraPause();
}
