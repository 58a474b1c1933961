#include "app/Broadcast/QVAudioCapture.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/DeviceSettings.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"

namespace {

using namespace std::chrono_literals;

struct AudioCaptureTestDelegate : QVAudioCaptureDelegate {
    std::mutex mutex;
    int buffers = 0;
    bool allZero = true;
    bool anyNonZero = false;
    void willOutputAudioData(QVAudioCapture&, const QVAudioBuffer& buffer) override {
        std::lock_guard lock(mutex);
        ++buffers;
        const auto* samples = static_cast<const std::int16_t*>(buffer.data);
        for (std::uint32_t i = 0; i < buffer.dataByteSize / 2; ++i) {
            allZero = allZero && samples[i] == 0;
            anyNonZero = anyNonZero || samples[i] != 0;
        }
    }
    int count() {
        std::lock_guard lock(mutex);
        return buffers;
    }
};

// Steps the virtual clock a buffer at a time until `done` holds.
template <class Done>
bool audioCaptureStepUntil(base::ScopedVirtualClock& clock, Done done) {
    return base::RunLoop::main().runUntil(
        [&] {
            if (done()) return true;
            clock.advance(std::chrono::microseconds(23220));
            return false;
        },
        10s);
}

}  // namespace

TEST(QVAudioCapture, MutedBuffersKeepFlowingAsSilence) {
    base::ScopedVirtualClock clock;
    auto capture = QVAudioCapture::create();
    auto delegate = std::make_shared<AudioCaptureTestDelegate>();
    capture->setDelegate(delegate);
    capture->startRunning();
    ASSERT_TRUE(audioCaptureStepUntil(clock, [&] { return delegate->count() >= 3; }));
    EXPECT_TRUE(delegate->anyNonZero);
    capture->setMuted(true);
    {
        std::lock_guard lock(delegate->mutex);
        delegate->allZero = true;
    }
    const int before = delegate->count();
    ASSERT_TRUE(audioCaptureStepUntil(clock, [&] { return delegate->count() >= before + 3; }));
    {
        // The buffer in flight while muting may still carry sound; later ones not.
        std::lock_guard lock(delegate->mutex);
        delegate->allZero = true;
    }
    const int muted = delegate->count();
    ASSERT_TRUE(audioCaptureStepUntil(clock, [&] { return delegate->count() >= muted + 3; }));
    EXPECT_TRUE(delegate->allZero);
    capture->stopRunning();
    capture.reset();
}

TEST(QVAudioCapture, InterruptionPausesAndResumesOnlyWhenAsked) {
    base::ScopedVirtualClock clock;
    auto capture = QVAudioCapture::create();
    auto delegate = std::make_shared<AudioCaptureTestDelegate>();
    capture->setDelegate(delegate);
    capture->startRunning();
    ASSERT_TRUE(audioCaptureStepUntil(clock, [&] { return delegate->count() >= 2; }));

    QVAudioCapture::postInterruptionForTesting(true, false);
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return !capture->isUnitStarted(); }, 5s));
    EXPECT_TRUE(capture->isRunning()) << "interruptions leave the running state";
    const int paused = delegate->count();
    clock.advance(500ms);
    QVAudioCapture::postInterruptionForTesting(false, false);
    clock.advance(500ms);
    base::RunLoop::main().runUntil([] { return false; }, 50ms);
    EXPECT_EQ(delegate->count(), paused) << "no resume without the option";

    QVAudioCapture::postInterruptionForTesting(false, true);
    ASSERT_TRUE(audioCaptureStepUntil(clock, [&] { return delegate->count() >= paused + 2; }));
    capture->stopRunning();
}

TEST(QVAudioCapture, StoppingFromItsOwnBufferAndDestroyingWhileFlowingNeverHang) {
    base::ScopedVirtualClock clock;
    for (int round = 0; round < 20; ++round) {
        auto capture = QVAudioCapture::create();
        struct StopInCallback : QVAudioCaptureDelegate {
            std::atomic<int> buffers{0};
            void willOutputAudioData(QVAudioCapture& capture, const QVAudioBuffer&) override {
                ++buffers;
                capture.stopRunning();
            }
        };
        auto delegate = std::make_shared<StopInCallback>();
        capture->setDelegate(delegate);
        capture->startRunning();
        ASSERT_TRUE(audioCaptureStepUntil(clock, [&] { return delegate->buffers >= 1; }));
        clock.advance(100ms);
        if (round % 2) {
            ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return !capture->isUnitStarted(); }, 5s));
        }
        capture.reset();
    }
}

TEST(QVAudioCapture, NoDevicePostsTheFailureOnceOnTheMainThread) {
    for (const char* device : {"none", "alsa:no-such-card-for-test", "not-a-device"}) {
        base::DeviceSettings::shared().setSetting("microphone", device);
        int posts = 0;
        bool onMain = false;
        auto token = base::NotificationCenter::defaultCenter().addObserver(
            QVAudioComponentFailedToCreateNotification, nullptr, [&](const base::Notification&) {
                ++posts;
                onMain = base::RunLoop::isMainThread();
            });
        auto capture = QVAudioCapture::create();
        capture->startRunning();
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return posts > 0; }, 5s)) << device;
        base::RunLoop::main().runUntil([] { return false; }, 50ms);
        EXPECT_EQ(posts, 1) << device;
        EXPECT_TRUE(onMain) << device;
    }
    base::DeviceSettings::shared().removeSetting("microphone");
}

TEST(QVAudioCapture, ANamedDeviceDeliversItsSound) {
    base::DeviceSettings::shared().setSetting("microphone", "lavfi:sine=frequency=440:sample_rate=44100");
    auto capture = QVAudioCapture::create();
    auto delegate = std::make_shared<AudioCaptureTestDelegate>();
    capture->setDelegate(delegate);
    capture->startRunning();
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return delegate->count() >= 3; }, 10s));
    capture->stopRunning();
    {
        std::lock_guard lock(delegate->mutex);
        EXPECT_TRUE(delegate->anyNonZero);
    }
    capture.reset();
    base::DeviceSettings::shared().removeSetting("microphone");
}
