#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/media/capture/CaptureFilters.h"
#include "platform/media/capture/PatternClock.h"
#include "platform/media/capture/SyntheticCamera.h"
#include "platform/media/capture/SyntheticMicrophone.h"

namespace {

using namespace std::chrono_literals;

// Waits (real time) until `done` holds, stepping nothing.
template <class Done>
bool syntheticWait(Done done, int milliseconds = 2000) {
    for (int i = 0; i < milliseconds && !done(); ++i) std::this_thread::sleep_for(1ms);
    return done();
}

} // namespace

TEST(SyntheticCamera, PicturesPerPositionWithAWhiteFrameEachSecond) {
    using Position = media::SyntheticCamera::Position;
    const auto front = media::SyntheticCamera::drawFrame(Position::Front, 500ms, 480, 640);
    const auto back = media::SyntheticCamera::drawFrame(Position::Back, 500ms, 480, 640);
    EXPECT_EQ(front.width(), 480);
    EXPECT_EQ(front.height(), 640);
    EXPECT_NE(front.rawPixel(300, 600), back.rawPixel(300, 600));
    const auto face = front.pixel(240, 288);
    EXPECT_TRUE(media::isSkinColor({static_cast<float>(face.red), static_cast<float>(face.green),
                                    static_cast<float>(face.blue)}));
    const auto white = media::SyntheticCamera::drawFrame(Position::Front, 3010ms, 480, 640);
    EXPECT_EQ(white.rawPixel(10, 10), 0xFFFFFFFFu);
    EXPECT_NE(media::SyntheticCamera::drawFrame(Position::Front, 3100ms, 480, 640).rawPixel(10, 10), 0xFFFFFFFFu);
}

TEST(SyntheticCamera, FramesArePacedByTheClock) {
    base::ScopedVirtualClock clock;
    media::SyntheticCamera camera(48, 64, 24);
    std::atomic<int> frames{0};
    camera.setFrameHandler([&](std::shared_ptr<gfx::Bitmap>) { ++frames; });
    camera.start();
    // The first frame comes at the pattern clock's next whole frame time.
    for (int step = 0; step < 42 && frames == 0; ++step) {
        if (syntheticWait([&] { return frames >= 1; }, 5)) break;
        clock.advance(1ms);
    }
    ASSERT_TRUE(syntheticWait([&] { return frames >= 1; }));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(frames, 1) << "no frame before the clock moves";
    for (int i = 0; i < 24; ++i) {
        // A frame time rounded up, so the steps never fall short of the grid.
        clock.advance(std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(1.0 / 24)) + base::Duration(1));
        ASSERT_TRUE(syntheticWait([&] { return frames >= i + 2; })) << i;
    }
    camera.pause();
    clock.advance(1s);
    std::this_thread::sleep_for(20ms);
    camera.stop();
    EXPECT_EQ(frames, 25);
}

TEST(SyntheticMicrophone, BuffersOfToneWithABeepEachSecond) {
    EXPECT_GT(std::abs(media::SyntheticMicrophone::sampleAt(2000250us)), 5000) << "inside a beep";
    EXPECT_LT(std::abs(media::SyntheticMicrophone::sampleAt(2500000us)), 1100) << "between beeps";

    base::ScopedVirtualClock clock;
    media::SyntheticMicrophone microphone(44100, 2, 1024);
    std::mutex mutex;
    std::vector<int> sizes;
    microphone.setBufferHandler([&](const std::int16_t* samples, int frames, int channels) {
        std::lock_guard lock(mutex);
        sizes.push_back(frames * channels);
        EXPECT_EQ(samples[0], samples[1]);
    });
    microphone.start();
    clock.advance(1s);
    ASSERT_TRUE(syntheticWait([&] {
        std::lock_guard lock(mutex);
        return sizes.size() >= 43;
    }));
    microphone.stop();
    std::lock_guard lock(mutex);
    EXPECT_EQ(sizes.size(), 43u) << "44100 samples make 43 whole buffers";
    EXPECT_EQ(sizes.front(), 2048);
}
