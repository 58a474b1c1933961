#include "app/Tools/QVAnimatedImageView.h"

#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/QVFrameImage.h"
#include "app/Tools/QVGIFImage.h"
#include "app/Tools/testing/TestGif.h"
#include "platform/base/AppEvent.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;
constexpr auto kTick = std::chrono::microseconds(16667);

const gfx::Color kAnimatedRed{1, 0, 0}, kAnimatedGreen{0, 1, 0}, kAnimatedBlue{0, 0, 1};

struct Playback {
    std::vector<std::pair<double, std::uint64_t>> changes;  // seconds since start, new index
    int loopEnds = 0;
};

// Ticks the display link on the virtual clock, letting each decode finish
// before the next tick, and records when the frames change.
void run(base::ScopedVirtualClock& clock, QVAnimatedImageView& view, double seconds, Playback& playback) {
    const auto start = clock.now();
    view.frameChanged = [&](std::uint64_t index) {
        playback.changes.emplace_back(std::chrono::duration<double>(clock.now() - start).count(), index);
    };
    view.loopEndAction = [&] { ++playback.loopEnds; };
    while (std::chrono::duration<double>(clock.now() - start).count() < seconds) {
        clock.advance(kTick);
        view.waitUntilDecodesFinish();
    }
}

std::shared_ptr<QVGIFImage> threeFrameGif(int loops) {
    // 0.1 s, 0.04 s and a declared 0.01 s that plays for 0.1 s.
    auto data = testing_gif::makeGif(4, 4, {{kAnimatedRed, 10}, {kAnimatedGreen, 4}, {kAnimatedBlue, 1}}, loops);
    return QVGIFImage::imageWithData(data, 1);
}

TEST(QVGIFImageTest, ReadsFramesDelaysAndLoops) {
    auto gif = threeFrameGif(2);
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->animatedImageCount(), 3u);
    EXPECT_EQ(gif->animatedImageRepeatCount(), 2u);
    EXPECT_DOUBLE_EQ(gif->animatedImageDurationAtIndex(0), 0.1);
    EXPECT_DOUBLE_EQ(gif->animatedImageDurationAtIndex(1), 0.04);
    EXPECT_DOUBLE_EQ(gif->animatedImageDurationAtIndex(2), 0.1);
    EXPECT_DOUBLE_EQ(gif->animatedImageDurationAtIndex(3), 0);
    EXPECT_EQ(gif->animatedImageBytesPerFrame(), 4u * 16);
    ASSERT_NE(gif->animatedImageAtIndex(1), nullptr);
    EXPECT_TRUE(gif->animatedImageAtIndex(1)->bitmap().pixel(1, 1).isClose(kAnimatedGreen));
    EXPECT_EQ(gif->animatedImageAtIndex(3), nullptr);
    EXPECT_TRUE(gif->bitmap().pixel(0, 0).isClose(kAnimatedRed));  // the image itself is the first frame

    auto still = QVGIFImage::imageWithData(testing_gif::makeGif(2, 2, {{kAnimatedRed, 10}}), 2);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->animatedImageCount(), 1u);
    EXPECT_DOUBLE_EQ(still->scale(), 2);

    const std::uint8_t junk[] = {'G', 'I', 'F', '8', '9', 'a', 0, 1};
    EXPECT_EQ(QVGIFImage::imageWithData(junk), nullptr);
    EXPECT_EQ(QVGIFImage::imageWithData({}), nullptr);
}

TEST(QVAnimatedImageViewTest, PlaysTheGifWithItsDelaysOnTheClock) {
    base::ScopedVirtualClock clock;
    auto window = ui::Window::create({0, 0, 100, 100});
    auto view = QVAnimatedImageView::create(threeFrameGif(0));
    window->addSubview(view);
    ASSERT_TRUE(view->isAnimating());

    Playback playback;
    run(clock, *view, 0.75, playback);
    // Changes land on the first tick at or after each frame's end (a missing
    // frame may hold it for one more tick): 0.1, 0.14, 0.24, 0.34, 0.38, 0.48, ...
    const double expected[] = {0.1, 0.14, 0.24, 0.34, 0.38, 0.48, 0.58, 0.62, 0.72};
    ASSERT_GE(playback.changes.size(), std::size(expected) - 1);
    for (std::size_t i = 0; i + 1 < std::size(expected); ++i) {
        EXPECT_EQ(playback.changes[i].second, (i + 1) % 3) << i;
        EXPECT_NEAR(playback.changes[i].first, expected[i], 2.5 / 60) << i;
    }
    EXPECT_EQ(playback.loopEnds, 0);
}

TEST(QVAnimatedImageViewTest, StopsOnTheLastFrameAfterItsLoops) {
    base::ScopedVirtualClock clock;
    auto window = ui::Window::create({0, 0, 100, 100});
    auto view = QVAnimatedImageView::create(threeFrameGif(2));
    window->addSubview(view);
    Playback playback;
    run(clock, *view, 1.5, playback);
    EXPECT_EQ(playback.loopEnds, 1);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->curIndex(), 2u);
    ASSERT_NE(view->currentFrameImage(), nullptr);
    EXPECT_TRUE(view->currentFrameImage()->bitmap().pixel(0, 0).isClose(kAnimatedBlue));
}

TEST(QVAnimatedImageViewTest, DoesNotAdvanceOutsideAWindow) {
    base::ScopedVirtualClock clock;
    auto view = QVAnimatedImageView::create(threeFrameGif(0));
    EXPECT_FALSE(view->isAnimating());
    Playback playback;
    run(clock, *view, 0.3, playback);
    EXPECT_TRUE(playback.changes.empty());

    auto window = ui::Window::create({0, 0, 100, 100});
    window->addSubview(view);
    run(clock, *view, 0.2, playback);
    ASSERT_FALSE(playback.changes.empty());
    EXPECT_EQ(playback.changes.front().second, 1u);  // resumes from the frame it showed
    view->removeFromSuperview();
    EXPECT_FALSE(view->isAnimating());
}

TEST(QVAnimatedImageViewTest, MemoryWarningDropsTheBuffer) {
    base::ScopedVirtualClock clock;
    auto window = ui::Window::create({0, 0, 100, 100});
    std::vector<testing_gif::Frame> frames;
    for (int i = 0; i < 12; ++i) frames.push_back({gfx::Color(i / 12.0, 0, 0), 2});
    auto view = QVAnimatedImageView::create(QVGIFImage::imageWithData(testing_gif::makeGif(4, 4, frames), 1));
    window->addSubview(view);
    Playback playback;
    run(clock, *view, 0.5, playback);
    EXPECT_GT(view->bufferedFrameCount(), 1u);

    base::NotificationCenter::defaultCenter().post(base::ApplicationDidReceiveMemoryWarningNotification);
    view->waitUntilDecodesFinish();
    EXPECT_LE(view->bufferedFrameCount(), 1u);  // only the next frame may stay
    EXPECT_LE(view->incrBufferCount(), -60);
    EXPECT_GE(view->incrBufferCount(), -179);
    // Playing on fetches one frame per decode.
    run(clock, *view, 0.2, playback);
    EXPECT_LE(view->bufferedFrameCount(), 2u);
}

// Forty 256x256 frames, each its own shade of red: the view shows them in
// order while never buffering more decoded frames than its bound.
TEST(QVAnimatedImageViewTest, LargeGifNeverBuffersMoreThanTheBound) {
    base::ScopedVirtualClock clock;
    auto window = ui::Window::create({0, 0, 300, 300});
    constexpr int kFrames = 40;
    std::vector<testing_gif::Frame> frames;
    for (int i = 0; i < kFrames; ++i) frames.push_back({gfx::Color(i / double(kFrames - 1), 0, 0), 2});
    auto gif = QVGIFImage::imageWithData(testing_gif::makeGif(256, 256, frames), 1);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(gif->animatedImageCount(), std::uint64_t(kFrames));
    auto view = QVAnimatedImageView::create(gif);
    constexpr std::uint64_t kBound = 3;
    view->setMaxBufferCountForTesting(kBound);
    window->addSubview(view);

    std::vector<std::uint64_t> shown;
    std::size_t mostBuffered = 0;
    view->frameChanged = [&](std::uint64_t index) { shown.push_back(index); };
    for (int tick = 0; tick < 150; ++tick) {
        clock.advance(kTick);
        view->waitUntilDecodesFinish();
        mostBuffered = std::max(mostBuffered, view->bufferedFrameCount());
        auto current = view->currentFrameImage();
        ASSERT_NE(current, nullptr);
        const double red = current->bitmap().pixel(128, 128).red;
        EXPECT_NEAR(red, view->curIndex() / double(kFrames - 1), 0.5 / kFrames) << "tick " << tick;
    }
    EXPECT_LE(mostBuffered, kBound);
    EXPECT_GE(view->incrBufferCount(), std::int64_t(kBound));  // the batch grew up to the bound
    ASSERT_GT(shown.size(), std::size_t(kFrames));             // wrapped round at least once
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], (shown[i - 1] + 1) % kFrames) << i;
}

TEST(QVAnimatedImageViewTest, BufferBoundFollowsMemory) {
    constexpr std::int64_t MiB = 1024 * 1024;
    EXPECT_EQ(QVAnimatedImageView::maxBufferCountFor(MiB, 1024 * MiB, 100 * MiB), 60u);
    EXPECT_EQ(QVAnimatedImageView::maxBufferCountFor(MiB, 1024 * MiB, -1), 20u);
    EXPECT_EQ(QVAnimatedImageView::maxBufferCountFor(0, -1, -1), 20u * MiB);
    EXPECT_EQ(QVAnimatedImageView::maxBufferCountFor(64 * MiB, -1, -1), 1u);
}

TEST(QVAnimatedImageViewTest, PlainImagesUseTheImageViewsOwnWay) {
    auto still = gfx::Image::withBitmap(gfx::Bitmap(2, 2));
    auto view = QVAnimatedImageView::create(still);
    EXPECT_EQ(view->currentFrameImage(), still);
    EXPECT_FALSE(view->isAnimating());
}

TEST(QVFrameImageTest, FramesFromFilesPlayOnceWithoutRepeat) {
    base::testing::TempFolder folder;
    std::vector<std::filesystem::path> paths;
    for (const auto& color : {kAnimatedRed, kAnimatedGreen}) {
        gfx::Bitmap bitmap(3, 2);
        bitmap.fill(color);
        paths.push_back(folder.path() / ("frame" + std::to_string(paths.size()) + ".png"));
        ASSERT_TRUE(bitmap.writePng(paths.back()));
    }
    auto frames = QVFrameImage::create(paths, 0.05);
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->animatedImageCount(), 2u);
    EXPECT_EQ(frames->animatedImageRepeatCount(), 0u);
    EXPECT_EQ(frames->animatedImageBytesPerFrame(), 3u * 2 * 4);
    EXPECT_TRUE(frames->animatedImageAtIndex(3)->bitmap().pixel(0, 0).isClose(kAnimatedGreen));  // modulo the count
    frames->setRepeat(false);
    EXPECT_EQ(frames->animatedImageRepeatCount(), 1u);
    EXPECT_EQ(QVFrameImage::create(paths, std::vector<double>{0.1}), nullptr);
    EXPECT_EQ(QVFrameImage::create({folder.path() / "missing.png"}, 0.1), nullptr);

    base::ScopedVirtualClock clock;
    auto window = ui::Window::create({0, 0, 100, 100});
    auto view = QVAnimatedImageView::create(frames);
    window->addSubview(view);
    Playback playback;
    run(clock, *view, 0.5, playback);
    EXPECT_EQ(playback.loopEnds, 1);
    EXPECT_EQ(view->curIndex(), 1u);
}

TEST(QVFrameImageTest, TheBufferIsSizedByTheLargestFrame) {
    base::testing::TempFolder folder;
    std::vector<std::filesystem::path> paths;
    const std::pair<int, int> sizes[] = {{2, 2}, {64, 48}, {32, 32}};
    for (const auto& [width, height] : sizes) {
        gfx::Bitmap bitmap(width, height);
        bitmap.fill(kAnimatedBlue);
        paths.push_back(folder.path() / ("frame" + std::to_string(paths.size()) + ".png"));
        ASSERT_TRUE(bitmap.writePng(paths.back()));
    }
    auto frames = QVFrameImage::create(paths, 0.05);
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->animatedImageBytesPerFrame(), 64u * 48 * 4);
    // Free memory moves; the bound can be no more than the total allows.
    const auto total = DeviceQVAdd::memoryTotal();
    auto view = QVAnimatedImageView::create(frames);
    EXPECT_LE(view->maxBufferCount(), QVAnimatedImageView::maxBufferCountFor(64 * 48 * 4, total, total));

    // A frame that decodes larger than the source said resizes the budget.
    gfx::Bitmap grown(512, 512);
    grown.fill(kAnimatedRed);
    ASSERT_TRUE(grown.writePng(paths[2]));
    base::ScopedVirtualClock clock;
    auto window = ui::Window::create({0, 0, 100, 100});
    window->addSubview(view);
    Playback playback;
    run(clock, *view, 0.3, playback);
    EXPECT_LE(view->maxBufferCount(), QVAnimatedImageView::maxBufferCountFor(512u * 512 * 4, total, total));
    EXPECT_LE(view->bufferedFrameCount(), view->maxBufferCount() + 1);
}

} // namespace
