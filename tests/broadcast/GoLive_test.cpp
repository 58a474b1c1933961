// Going live end to end: capture, encoders and publisher through the session
// against the stand-in, with a viewer watching the room's relayed stream.

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <set>
#include <string>

#include "app/Broadcast/QVLiveStream.h"
#include "app/Broadcast/QVLiveStreamingSession.h"
#include "app/Room/Player/QVFlvPlayer.h"
#include "platform/base/Array.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/Sanitizers.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/media/capture/CaptureFilters.h"
#include "platform/ui/FrameView.h"
#include "tests/broadcast/AvSyncProbe.h"
#include "tests/broadcast/FlvPublishFixture.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runFor;
using testing_support::runUntil;
using broadcast_testing::avSyncCommand;

std::string goLiveField(const base::ObjectPtr& record, std::string_view group, std::string_view key) {
    auto dictionary = base::as<base::Dictionary>(record);
    auto inner = dictionary ? base::as<base::Dictionary>(dictionary->objectForKey(group)) : nullptr;
    auto value = inner ? inner->objectForKey(key) : nullptr;
    if (!value) return "<none>";
    if (auto text = base::as<base::String>(value)) return text->utf8();
    return value->description();
}

// Share of skin-coloured pixels in the middle of a frame (where the anchor's oval is).
double goLiveSkinShare(const gfx::Bitmap& frame) {
    int skin = 0, total = 0;
    for (int y = frame.height() * 35 / 100; y < frame.height() * 55 / 100; y += 4)
        for (int x = frame.width() * 40 / 100; x < frame.width() * 60 / 100; x += 4) {
            const auto c = frame.pixel(x, y);
            skin += media::isSkinColor({static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue)});
            ++total;
        }
    return total ? static_cast<double>(skin) / total : 0;
}

class GoLiveAcceptance : public broadcast_testing::FlvPublishFixture {};

TEST_F(GoLiveAcceptance, ThirtySecondsFromTheSyntheticCameraAndMicrophone) {
#if QV_UNDER_SANITIZER
    // Capture, filters and encoding in real time at 24 frames a second need an
    // optimised build; their parts run under the sanitizers in their own tests.
    GTEST_SKIP() << "real-time go-live needs an optimised build";
#endif
    base::DeviceSettings::shared().setSetting("networkType", "wifi");
    stream_ = previewStream();
    ASSERT_TRUE(stream_);

    auto session = QVLiveStreamingSession::create();
    int errors = 0;
    session->setErrorBlock([&] { ++errors; });
    session->setIsRunning(true);
    auto screen = std::make_shared<ui::View>(gfx::Rect(0, 0, 375, 667));
    session->setPreView(screen);
    session->setStream(stream_);
    session->setUpLoading(true);
    ASSERT_TRUE(runUntil([&] { return session->publisher()->isReadly(); }, 10s)) << standIn_->log();
    const auto readyAt = base::Clock::now();
    EXPECT_EQ(roomNumber("lookups"), 1);
    EXPECT_EQ(roomNumber("handshakes"), 1);
    EXPECT_TRUE(runUntil([&] { return session->captureSource()->filterPreviewView()->framesShown() > 0; }, 5s));
    EXPECT_EQ(screen->subviews()[0], session->captureSource()->filterPreviewView());

    // A viewer of the room sees the anchor's oval, not the stand-in's pattern.
    ASSERT_TRUE(runUntil([&] { return roomNumber("tagsWritten.video") > 48; }, 10s));
    auto viewer = QVFlvPlayer::playerWithPlayerUrl(standIn_->baseUrl() + "live/" + room_ + "_1.flv");
    viewer->view()->setFrame({0, 0, 180, 320});
    viewer->play();
    double skin = 0;
    ASSERT_TRUE(runUntil([&] {
        auto frame = viewer->frameView()->currentFrame();
        if (frame) skin = goLiveSkinShare(*frame);
        return skin > 0.5;
    }, 15s)) << "skin share " << skin;
    viewer->stop();
    viewer.reset();

    ASSERT_TRUE(runUntil([&] { return base::Clock::now() - readyAt >= 29500ms; }, 40s));
    EXPECT_EQ(errors, 0);
    session->setUpLoading(false);
    ASSERT_TRUE(runUntil([&] { return errors > 0; }, 5s));
    runFor(300ms);
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(session->hasEncoders());
    session->setIsRunning(false);
    ASSERT_TRUE(runUntil([&] {
        auto stops = base::as<base::Array>(roomRecord("stopLive"));
        return stops && stops->count() == 1;
    }, 5s));
    auto violations = base::as<base::Array>(roomRecord("violations"));
    ASSERT_TRUE(violations);
    EXPECT_EQ(violations->count(), 0u) << violations->description();

    // One start report and a speed report every ten seconds.
    int starts = 0, speeds = 0;
    for (const auto& record : statistics("/log/client")) {
        const auto category = goLiveField(record, "dataInfo", "category");
        if (category == "plugin.system") {
            ++starts;
            EXPECT_EQ(goLiveField(record, "dataInfo", "net"), "wifi");
            EXPECT_EQ(goLiveField(record, "clientInfo", "cameraName"), "前置");
            EXPECT_EQ(goLiveField(record, "clientInfo", "streamId"), stream_->streamId->utf8());
        } else if (category == "plugin.sendSpeed") {
            ++speeds;
            EXPECT_EQ(goLiveField(record, "dataInfo", "sendStatus"), "1");
        }
    }
    EXPECT_EQ(starts, 1);
    EXPECT_GE(speeds, 2);

    // The receiver's file.
    auto file = base::as<base::String>(roomRecord("file"));
    ASSERT_TRUE(file);
    int status = 0;
    EXPECT_EQ(avSyncCommand("ffmpeg -nostdin -v error -f flv -i '" + file->utf8() + "' -f null -", status), "");
    EXPECT_EQ(status, 0);
    const std::string probe = avSyncCommand(
        "ffprobe -v error -show_entries stream=codec_name,profile,width,height,avg_frame_rate,sample_rate,channels:"
        "format=duration -of compact=p=0 '" + file->utf8() + "'", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(probe.find("codec_name=h264|profile=Main|width=360|height=640"), std::string::npos) << probe;
    EXPECT_NE(probe.find("codec_name=aac|profile=LC|sample_rate=44100|channels=2"), std::string::npos) << probe;
    const auto durationAt = probe.find("duration=");
    ASSERT_NE(durationAt, std::string::npos) << probe;
    EXPECT_GE(std::stod(probe.substr(durationAt + 9)), 28.0) << probe;
    const std::string frames = avSyncCommand(
        "ffprobe -v error -select_streams v -count_frames -show_entries stream=nb_read_frames -of csv=p=0 '" +
            file->utf8() + "'", status);
    const double fps = std::stod(frames.empty() ? "0" : frames) / std::stod(probe.substr(durationAt + 9));
    // Frames lie on the 24 fps grid; a loaded machine drops some, as a busy phone would.
    EXPECT_EQ(avSyncCommand("ffprobe -v error -select_streams v -show_entries stream=r_frame_rate -of csv=p=0 '" +
                                file->utf8() + "'", status),
              "24/1\n");
    EXPECT_GE(fps, 18) << frames;
    EXPECT_LE(fps, 24.5) << frames;
    // Every picture sent decodes: the broadcast starts with its key frame.
    const auto decoded = broadcast_testing::decodeVideoPackets(file->utf8());
    EXPECT_GT(decoded.packets, 0) << decoded.text;
    EXPECT_EQ(decoded.frames, decoded.packets) << decoded.text;

    // White frames and beeps mark the same whole seconds of the sources. A
    // loaded machine drops frames, white ones among them (as with the frame
    // rate above, three in four are enough); no sound is dropped.
    const auto sync = broadcast_testing::measureAvSync(file->utf8());
    ASSERT_GE(sync.flashes.size(), 21u) << sync.lumaHead;
    ASSERT_GE(sync.beeps.size(), 25u) << sync.loudnessHead;
    EXPECT_LE(sync.worst, 0.1) << "the largest distance between a flash and its beep";
    base::DeviceSettings::shared().removeSetting("networkType");
}

// A session uploading to the stand-in, stopped and then destroyed, or
// destroyed while it uploads: once the upload has ended the receiver gets no
// more frames, although camera and microphone go on, and nothing of the
// session outlives it. (After the thirty seconds: it adds to the room's
// records that test counts.)
TEST_F(GoLiveAcceptance, SessionsStoppedOrDestroyedWhileUploadingSendNothingMoreAndLeaveNothing) {
    stream_ = previewStream();
    ASSERT_TRUE(stream_);
    auto tagsWritten = [&] { return roomNumber("tagsWritten.video") + roomNumber("tagsWritten.audio"); };
    for (bool stopFirst : {true, false}) {
        SCOPED_TRACE(stopFirst ? "stopped, then destroyed" : "destroyed while uploading");
        auto session = QVLiveStreamingSession::create();
        std::weak_ptr<QVLiveStreamingSession> weakSession = session;
        std::weak_ptr<FlvPublisher> weakPublisher = session->publisher();
        std::weak_ptr<QVLiveCaptureSource> weakCapture = session->captureSource();
        int errors = 0;
        session->setErrorBlock([&errors] { ++errors; });
        session->setIsRunning(true);
        session->setStream(stream_);
        session->setUpLoading(true);
        ASSERT_TRUE(runUntil([&] { return session->publisher()->isReadly(); }, 10s)) << standIn_->log();
        const auto videoBefore = roomNumber("tagsWritten.video");
        ASSERT_TRUE(runUntil([&] { return roomNumber("tagsWritten.video") > videoBefore + 5; }, 30s));
        if (stopFirst) {
            session->setUpLoading(false);
            ASSERT_TRUE(runUntil([&] { return errors == 1; }, 5s));
            EXPECT_FALSE(session->finishedError()) << "a stop asked for is no failure";
            EXPECT_FALSE(session->hasEncoders());
            runFor(300ms);  // what was on its way lands
            const auto written = tagsWritten();
            const long shown = session->captureSource()->filterPreviewView()->framesShown();
            ASSERT_TRUE(runUntil([&] { return session->captureSource()->filterPreviewView()->framesShown() > shown + 5; },
                                 10s)) << "the camera goes on";
            EXPECT_EQ(tagsWritten(), written) << "frames sent after the stop";
            EXPECT_EQ(session->publisher()->debug().capturedVideoCount.load(), 0);
            EXPECT_EQ(session->publisher()->debug().capturedAudioCount.load(), 0);
        }
        session.reset();
        runFor(500ms);
        const auto written = tagsWritten();
        runFor(1s);
        EXPECT_EQ(tagsWritten(), written) << "frames sent after the session went";
        EXPECT_TRUE(weakSession.expired());
        EXPECT_TRUE(weakPublisher.expired());
        EXPECT_TRUE(weakCapture.expired());
    }
}

}  // namespace
