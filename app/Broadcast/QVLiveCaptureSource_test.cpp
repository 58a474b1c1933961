#include "app/Broadcast/QVLiveCaptureSource.h"

#include <chrono>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "app/Broadcast/QVBeautyFilter.h"
#include "platform/base/AppEvent.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/media/capture/CaptureFilters.h"
#include "platform/media/capture/SyntheticCamera.h"
#include "platform/ui/FrameView.h"

namespace {

using namespace std::chrono_literals;

struct CaptureSourceTestDelegate : QVLiveCaptureSourceDelegate {
    std::mutex mutex;
    std::vector<std::pair<int, int>> videoSizes;
    std::vector<std::uint64_t> videoTimes, audioTimes;
    void didOutputVideoPixelBuffer(const std::shared_ptr<const gfx::Bitmap>& buffer, const void*,
                                   std::uint64_t timeStamp) override {
        std::lock_guard lock(mutex);
        videoSizes.emplace_back(buffer->width(), buffer->height());
        videoTimes.push_back(timeStamp);
    }
    void didOutputAudioData(const QVAudioBuffer&, std::uint64_t timeStamp) override {
        std::lock_guard lock(mutex);
        audioTimes.push_back(timeStamp);
    }
};

std::shared_ptr<gfx::Bitmap> captureTestCameraFrame(media::SyntheticCamera::Position position = media::SyntheticCamera::Position::Front) {
    return std::make_shared<gfx::Bitmap>(media::SyntheticCamera::drawFrame(position, 500ms, 480, 640));
}

}  // namespace

TEST(QVLiveCaptureSource, ChainWithAndWithoutBeauty) {
    auto source = QVLiveCaptureSource::create();
    const std::vector<std::string> beautyChain{"camera", "crop", "QVBeautyFilter", "QVPassThroughFilter", "preview"};
    EXPECT_EQ(source->filterChain(), beautyChain);
    auto* beauty = dynamic_cast<QVBeautyFilter*>(source->filter().get());
    ASSERT_NE(beauty, nullptr);
    EXPECT_DOUBLE_EQ(beauty->excludeBlurSize(), 9) << "the cropped preset blurs with radius 9";

    const auto filter = source->filter();
    source->setBeautyFace(true);
    EXPECT_EQ(source->filter(), filter) << "the same value changes nothing";

    const auto empty = source->emptyFilter();
    source->setBeautyFace(false);
    EXPECT_EQ(source->filterChain(), (std::vector<std::string>{"camera", "crop", "QVPassThroughFilter", "preview"}));
    EXPECT_NE(source->filter(), filter);
    EXPECT_EQ(source->emptyFilter(), empty) << "switching off leaves the pass-through stage as it was";
    source->setBeautyFace(true);
    EXPECT_EQ(source->filterChain(), beautyChain);
    EXPECT_NE(source->filter(), filter) << "new filter objects on every change";
}

TEST(QVLiveCaptureSource, FramesAreCroppedAndReachTheDelegateOnlyWhileUploading) {
    base::ScopedVirtualClock clock;
    auto source = QVLiveCaptureSource::create();
    auto delegate = std::make_shared<CaptureSourceTestDelegate>();
    source->setDelegate(delegate);
    source->processCameraFrame(captureTestCameraFrame());
    EXPECT_TRUE(delegate->videoSizes.empty());

    source->setUpLoading(true);
    source->processCameraFrame(captureTestCameraFrame());
    ASSERT_EQ(delegate->videoSizes.size(), 1u);
    EXPECT_EQ(delegate->videoSizes[0], std::make_pair(360, 640));
    EXPECT_EQ(delegate->videoTimes[0], 0u);

    clock.advance(1500ms);
    QVAudioBuffer buffer;
    source->willOutputAudioData(*source->audioCapture(), buffer);
    ASSERT_EQ(delegate->audioTimes.size(), 1u);
    EXPECT_EQ(delegate->audioTimes[0], 1500u);

    // A new upload starts the clock again, with audio first this time.
    source->setUpLoading(false);
    source->setUpLoading(true);
    clock.advance(40ms);
    source->willOutputAudioData(*source->audioCapture(), buffer);
    clock.advance(1500ms);
    source->processCameraFrame(captureTestCameraFrame());
    EXPECT_EQ(delegate->audioTimes.back(), 0u);
    EXPECT_EQ(delegate->videoTimes.back(), 1500u);

    // Video keeps to the 24 fps grid: a frame woken late stays in its slot,
    // and frames handed over together take the following slots.
    clock.advance(41ms + 5ms);
    source->processCameraFrame(captureTestCameraFrame());
    source->processCameraFrame(captureTestCameraFrame());
    ASSERT_EQ(delegate->videoTimes.size(), 4u);
    EXPECT_EQ(delegate->videoTimes[2], 1541u);
    EXPECT_EQ(delegate->videoTimes[3], 1583u);
}

TEST(QVLiveCaptureSource, PreviewShowsTheMirroredFrontCameraBehindEverything) {
    auto source = QVLiveCaptureSource::create();
    source->setBeautyFace(false);
    auto screen = std::make_shared<ui::View>(gfx::Rect(0, 0, 320, 480));
    auto label = std::make_shared<ui::View>(gfx::Rect(0, 0, 10, 10));
    screen->addSubview(label);
    source->setPreView(screen);
    const auto& preview = source->filterPreviewView();
    ASSERT_EQ(screen->subviews().size(), 2u);
    EXPECT_EQ(screen->subviews()[0], preview);
    EXPECT_EQ(preview->frame(), gfx::Rect(0, 0, 320, 480));
    EXPECT_EQ(preview->contentMode(), ui::ContentMode::ScaleAspectFill);

    source->processCameraFrame(captureTestCameraFrame());
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return preview->framesShown() > 0; }, 5s));
    auto expected = captureTestCameraFrame();
    media::mirrorHorizontally(*expected);
    const auto cropped = media::cropNormalized(*expected, gfx::Rect(0.125, 0, 0.75, 1));
    const auto& shown = preview->currentFrame();
    ASSERT_EQ(shown->width(), 360);
    int differing = 0;
    for (int y = 0; y < 640; y += 16)
        for (int x = 0; x < 360; x += 8) differing += shown->rawPixel(x, y) != cropped.rawPixel(x, y);
    EXPECT_EQ(differing, 0);
    // The pattern is not symmetric, so the unmirrored picture differs.
    const auto unmirrored = media::cropNormalized(*captureTestCameraFrame(), gfx::Rect(0.125, 0, 0.75, 1));
    int unmirroredDiffering = 0;
    for (int y = 0; y < 640; y += 16)
        for (int x = 0; x < 360; x += 8) unmirroredDiffering += shown->rawPixel(x, y) != unmirrored.rawPixel(x, y);
    EXPECT_GT(unmirroredDiffering, 0);

    auto other = std::make_shared<ui::View>(gfx::Rect(0, 0, 100, 200));
    source->setPreView(other);
    EXPECT_EQ(screen->subviews().size(), 1u);
    EXPECT_EQ(other->subviews()[0], preview);
    EXPECT_EQ(preview->frame(), gfx::Rect(0, 0, 100, 200));
}

TEST(QVLiveCaptureSource, SystemCameraFreezesThePreviewAndLifeCyclePausesIt) {
    auto source = QVLiveCaptureSource::create();
    EXPECT_TRUE(QVLiveCaptureSource::isIdleTimerDisabled());
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(CameraStatusOpenedNotification);
    EXPECT_TRUE(source->isCameraFrozen());
    source->processCameraFrame(captureTestCameraFrame());
    base::RunLoop::main().runUntil([] { return false; }, 50ms);
    EXPECT_EQ(source->filterPreviewView()->framesShown(), 0);
    center.post(CameraStatusClosedNotification);
    EXPECT_FALSE(source->isCameraFrozen());
    source->processCameraFrame(captureTestCameraFrame());
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return source->filterPreviewView()->framesShown() == 1; }, 5s));

    center.post(base::ApplicationWillResignActiveNotification);
    EXPECT_FALSE(QVLiveCaptureSource::isIdleTimerDisabled());
    center.post(base::ApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(QVLiveCaptureSource::isIdleTimerDisabled());
    source.reset();
    EXPECT_FALSE(QVLiveCaptureSource::isIdleTimerDisabled());
}

TEST(QVLiveCaptureSource, CameraSwitchesWhateverTheArgumentAndTorchNeedsTheRearCamera) {
    auto source = QVLiveCaptureSource::create();
    EXPECT_EQ(source->captureDevicePosition(), QVLiveCaptureSource::Position::Front);
    source->setTorchOn(true);
    EXPECT_FALSE(source->isTorchOn());
    source->setCaptureDevicePosition(QVLiveCaptureSource::Position::Back);
    EXPECT_EQ(source->captureDevicePosition(), QVLiveCaptureSource::Position::Back);
    source->setTorchOn(true);
    EXPECT_TRUE(source->isTorchOn());
    source->setCaptureDevicePosition(QVLiveCaptureSource::Position::Back);
    EXPECT_EQ(source->captureDevicePosition(), QVLiveCaptureSource::Position::Front);
    EXPECT_FALSE(source->isTorchOn());
}
