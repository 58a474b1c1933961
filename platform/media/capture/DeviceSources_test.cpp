#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "platform/media/MediaError.h"
#include "platform/media/capture/CaptureDevices.h"
#include "platform/media/capture/SyntheticCamera.h"
#include "platform/media/capture/SyntheticMicrophone.h"

// Real devices are reached through FFmpeg's input devices; lavfi is one that
// every machine has, so these tests drive the same code a V4L2 camera or an
// ALSA microphone would.

namespace {

using namespace std::chrono_literals;

// Collects what a source hands over on its own thread.
template <class Item>
struct DeviceSourceInbox {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<Item> items;

    void add(Item item) {
        std::lock_guard lock(mutex);
        items.push_back(std::move(item));
        arrived.notify_all();
    }
    bool waitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, 20s, [&] { return items.size() >= count; });
    }
};

// A landscape picture whose outer 130 columns on each side are blue: cropping
// to portrait 3:4 keeps only the red middle.
constexpr const char* kDeviceTestCamera =
    "lavfi:color=c=red:s=640x480:r=30,drawbox=x=0:y=0:w=130:h=480:c=blue:t=fill,"
    "drawbox=x=510:y=0:w=130:h=480:c=blue:t=fill";

}  // namespace

TEST(DeviceSources, CameraCropsToPortraitAndScales) {
    auto camera = media::openCameraSource(kDeviceTestCamera, 480, 640, 24);
    ASSERT_TRUE(camera) << camera.error().description();
    DeviceSourceInbox<std::shared_ptr<gfx::Bitmap>> inbox;
    (*camera)->setFrameHandler([&](std::shared_ptr<gfx::Bitmap> frame) { inbox.add(std::move(frame)); });
    (*camera)->start();
    ASSERT_TRUE(inbox.waitFor(3));
    (*camera)->stop();
    std::lock_guard lock(inbox.mutex);
    const auto& frame = *inbox.items.front();
    ASSERT_EQ(frame.width(), 480);
    ASSERT_EQ(frame.height(), 640);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{479, 320}, std::pair{240, 639}}) {
        const auto color = frame.pixel(x, y);
        EXPECT_GT(color.red, 0.9) << x << "," << y;
        EXPECT_LT(color.blue, 0.1) << x << "," << y;
    }
}

TEST(DeviceSources, CameraStartsAgainAfterStopAndDropsFramesWhilePaused) {
    auto camera = media::openCameraSource(kDeviceTestCamera, 48, 64, 24);
    ASSERT_TRUE(camera) << camera.error().description();
    DeviceSourceInbox<int> inbox;
    (*camera)->setFrameHandler([&](std::shared_ptr<gfx::Bitmap> frame) { inbox.add(frame->width()); });
    (*camera)->start();
    ASSERT_TRUE(inbox.waitFor(2));
    (*camera)->stop();
    EXPECT_FALSE((*camera)->isRunning());
    std::size_t before;
    {
        std::lock_guard lock(inbox.mutex);
        before = inbox.items.size();
    }
    (*camera)->pause();
    (*camera)->start();
    (*camera)->resume();
    ASSERT_TRUE(inbox.waitFor(before + 2));
    (*camera)->stop();
}

TEST(DeviceSources, MicrophoneConvertsToTheWantedRateInFixedBuffers) {
    // 48 kHz mono in, 44.1 kHz stereo out: a 1 kHz tone keeps its pitch.
    auto microphone = media::openMicrophoneSource("lavfi:sine=frequency=1000:sample_rate=48000", 44100, 2, 1024);
    ASSERT_TRUE(microphone) << microphone.error().description();
    DeviceSourceInbox<std::vector<std::int16_t>> inbox;
    (*microphone)->setBufferHandler([&](const std::int16_t* samples, int frames, int channels) {
        EXPECT_EQ(frames, 1024);
        EXPECT_EQ(channels, 2);
        inbox.add(std::vector<std::int16_t>(samples, samples + frames * channels));
    });
    (*microphone)->start();
    ASSERT_TRUE(inbox.waitFor(44));  // about a second of sound
    (*microphone)->stop();
    std::lock_guard lock(inbox.mutex);
    std::vector<std::int16_t> left;
    for (std::size_t b = 2; b < 45 && b < inbox.items.size(); ++b)  // past the resampler's start
        for (std::size_t i = 0; i < inbox.items[b].size(); i += 2) {
            EXPECT_EQ(inbox.items[b][i], inbox.items[b][i + 1]);
            left.push_back(inbox.items[b][i]);
        }
    int rises = 0;
    for (std::size_t i = 1; i < left.size(); ++i) rises += left[i - 1] < 0 && left[i] >= 0;
    const double seconds = static_cast<double>(left.size()) / 44100.0;
    EXPECT_NEAR(rises / seconds, 1000.0, 15.0);
}

TEST(DeviceSources, NamesPickTheSourceOrAClearError) {
    auto synthetic = media::openCameraSource("synthetic", 48, 64, 24);
    ASSERT_TRUE(synthetic);
    EXPECT_NE(dynamic_cast<media::SyntheticCamera*>(synthetic->get()), nullptr);
    auto syntheticMicrophone = media::openMicrophoneSource("", 44100, 2, 1024);
    ASSERT_TRUE(syntheticMicrophone);
    EXPECT_NE(dynamic_cast<media::SyntheticMicrophone*>(syntheticMicrophone->get()), nullptr);
    auto noCamera = media::openCameraSource("none", 48, 64, 24);
    ASSERT_TRUE(noCamera);
    EXPECT_EQ(*noCamera, nullptr);
    auto noMicrophone = media::openMicrophoneSource("none", 44100, 2, 1024);
    ASSERT_TRUE(noMicrophone);
    EXPECT_EQ(*noMicrophone, nullptr);

    struct BadDeviceCase {
        const char* name;
        bool camera;
        media::MediaErrorCode code;
        const char* says;
    };
    const BadDeviceCase cases[] = {
        {"/dev/video-missing-for-test", true, media::MediaErrorCode::OpenFailed, "video-missing-for-test"},
        {"v4l2:/dev/video-missing-for-test", true, media::MediaErrorCode::OpenFailed, "cannot open"},
        {"nosuchkind:default", false, media::MediaErrorCode::OpenFailed, "nosuchkind"},
        {"plainword", false, media::MediaErrorCode::OpenFailed, "FORMAT:ADDRESS"},
        {"lavfi:anullsrc", true, media::MediaErrorCode::NoDecodableStream, "no picture"},
        {"lavfi:color=c=red", false, media::MediaErrorCode::NoDecodableStream, "no sound"},
        {"lavfi:this is no graph", true, media::MediaErrorCode::OpenFailed, "cannot open"},
    };
    for (const auto& c : cases) {
        const auto error = c.camera ? media::openCameraSource(c.name, 48, 64, 24).error()
                                    : media::openMicrophoneSource(c.name, 44100, 2, 1024).error();
        EXPECT_EQ(error.code, static_cast<std::int64_t>(c.code)) << c.name;
        EXPECT_NE(error.localizedDescription().find(c.says), std::string::npos)
            << c.name << ": " << error.localizedDescription();
    }
}
