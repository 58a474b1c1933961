// The publisher against the stand-in's uploader lookup, upload receiver and
// statistics host: a 20-second go-live with a reset in the middle, refused
// and odd replies, failed lookups, time-outs and a long run of drops.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <span>
#include <thread>
#include <utility>

#include "app/Broadcast/QVH264HardEncoder.h"
#include "app/Broadcast/QVLiveFrame.h"
#include "app/Broadcast/QVLiveVideoStreamingConfiguration.h"
#include "platform/base/Data.h"
#include "platform/gfx/Bitmap.h"
#include "app/Broadcast/QVLiveStream.h"
#include "tests/broadcast/AvSyncProbe.h"
#include "tests/broadcast/FlvClipFrames.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "tests/broadcast/FlvPublishFixture.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using broadcast_testing::FlvClip;
using testing_support::runFor;
using testing_support::runUntil;

constexpr int kClipSeconds = 21;

const FlvClip& publishClip() {
    static const FlvClip clip = [] {
        const auto path = std::filesystem::temp_directory_path() / ("qv-publish-clip-" + std::to_string(getpid()) + ".mp4");
        FlvClip made;
        if (!broadcast_testing::makeFlvTestClip(path, kClipSeconds, 360, 640)) {
            made.error = "ffmpeg failed";
            return made;
        }
        made = broadcast_testing::readFlvTestClip(path);
        std::filesystem::remove(path);
        return made;
    }();
    return clip;
}

std::string commandOutput(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    status = pclose(pipe);
    return out;
}

// Feeds a clip's frames from two threads, as the encoders would: each at its
// own pace (the frame's time after the start), or as fast as they can.
class ClipFeeder {
public:
    ClipFeeder(std::shared_ptr<FlvPublisher> publisher, const FlvClip& clip, std::chrono::milliseconds until,
               bool paced)
        : start_(std::chrono::steady_clock::now()) {
        auto feed = [this, publisher, until, paced](const std::vector<std::shared_ptr<QVLiveFrame>>& frames) {
            for (const auto& frame : frames) {
                if (stop_ || frame->timestamp >= static_cast<std::uint64_t>(until.count())) break;
                if (paced) std::this_thread::sleep_until(start_ + std::chrono::milliseconds(frame->timestamp));
                publisher->publishData(frame);
            }
            ++finished_;
        };
        video_ = std::thread(feed, std::cref(clip.video));
        audio_ = std::thread(feed, std::cref(clip.audio));
    }
    ~ClipFeeder() {
        stop_ = true;
        video_.join();
        audio_.join();
    }
    bool done() const { return finished_ == 2; }
    std::chrono::milliseconds elapsed() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
    }

private:
    std::chrono::steady_clock::time_point start_;
    std::atomic<bool> stop_{false};
    std::atomic<int> finished_{0};
    std::thread video_, audio_;
};

struct FlvFileTag {
    int type;
    std::uint32_t timestamp;
    std::vector<std::uint8_t> data;
};

// The tags of an FLV file; empty when its structure is broken.
std::vector<FlvFileTag> readFlvFileTags(const std::string& path, int& fileHeaders) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<FlvFileTag> tags;
    fileHeaders = 0;
    std::size_t at = 0;
    if (bytes.size() >= 13 && bytes[0] == 'F' && bytes[1] == 'L' && bytes[2] == 'V') {
        fileHeaders = 1;
        at = 13;
    }
    while (at + 15 <= bytes.size()) {
        const std::uint32_t size = (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
        const std::uint32_t ts = ((bytes[at + 4] << 16) | (bytes[at + 5] << 8) | bytes[at + 6]) |
                                 (std::uint32_t{bytes[at + 7]} << 24);
        if (at + 15 + size > bytes.size()) return {};
        if (bytes[at] == 'F' && bytes[at + 1] == 'L' && bytes[at + 2] == 'V') ++fileHeaders;
        tags.push_back({bytes[at], ts, std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at + 11),
                                                                 bytes.begin() + static_cast<std::ptrdiff_t>(at + 11 + size))});
        at += 15 + size;
    }
    if (at != bytes.size()) return {};
    return tags;
}

std::string recordText(const base::ObjectPtr& record, std::string_view key) {
    auto params = base::as<base::Dictionary>(record);
    auto inner = params ? base::as<base::Dictionary>(params->objectForKey("params")) : nullptr;
    auto value = inner ? base::as<base::String>(inner->objectForKey(key)) : nullptr;
    return value ? value->utf8() : "<none>";
}

class FlvPublishAcceptance : public broadcast_testing::FlvPublishFixture {};

TEST_F(FlvPublishAcceptance, TwentySecondsWithAResetInTheMiddleMakeOneGoodFile) {
    const FlvClip& clip = publishClip();
    ASSERT_EQ(clip.error, "");
    auto publisher = startPublisher();
    ASSERT_TRUE(runUntil([&] { return events_->ready == 1; }, 10s));
    EXPECT_EQ(roomNumber("lookups"), 1);

    {
        ClipFeeder feeder(publisher, clip, 20s, true);
        ASSERT_TRUE(runUntil([&] { return feeder.elapsed() >= 8s; }, 15s));
        act("reset");
        // Noticed within a few seconds; a loaded core can take longer to see the socket close.
        ASSERT_TRUE(runUntil([&] { return events_->breaken == 1; }, 15s));
        const auto dropped = feeder.elapsed();
        ASSERT_TRUE(runUntil([&] { return events_->ready == 2; }, 5s));
        EXPECT_LE((feeder.elapsed() - dropped).count(), 1500);
        ASSERT_TRUE(runUntil([&] { return feeder.done(); }, 20s));
        runFor(300ms);
    }
    EXPECT_TRUE(events_->finished.empty());
    publisher->stop();
    ASSERT_TRUE(runUntil([&] { return !events_->finished.empty(); }, 5s));
    runFor(300ms);
    ASSERT_EQ(events_->finished.size(), 1u);
    EXPECT_EQ(events_->finished[0].first, 0);
    EXPECT_FALSE(events_->finished[0].second);

    // The platform heard "live" after the first accepted handshake, and "stopped" after stop.
    EXPECT_EQ(roomNumber("lookups"), 1);
    EXPECT_EQ(roomNumber("handshakes"), 2);
    auto startLive = base::as<base::Array>(roomRecord("startLiveAfterHandshake"));
    ASSERT_TRUE(startLive);
    ASSERT_EQ(startLive->count(), 1u);
    EXPECT_TRUE(base::as<base::Number>(startLive->objectAtIndex(0))->boolValue());
    ASSERT_TRUE(runUntil([&] { return base::as<base::Array>(roomRecord("stopLive")) &&
                                      base::as<base::Array>(roomRecord("stopLive"))->count() == 1; }, 5s));
    auto violations = base::as<base::Array>(roomRecord("violations"));
    ASSERT_TRUE(violations);
    EXPECT_EQ(violations->count(), 0u) << violations->description();
    EXPECT_TRUE(statistics("/v1/log/error").empty());

    // The file: clean for FFmpeg, H.264 and AAC at the clip's size, as many
    // packets as the receiver wrote, one header, sequence headers first.
    auto file = base::as<base::String>(roomRecord("file"));
    ASSERT_TRUE(file);
    int status = 0;
    EXPECT_EQ(commandOutput("ffmpeg -nostdin -v error -f flv -i '" + file->utf8() + "' -f null -", status), "");
    EXPECT_EQ(status, 0);
    const std::string probe = commandOutput(
        "ffprobe -v error -count_packets -show_entries stream=codec_name,width,height,sample_rate,nb_read_packets "
        "-of compact=p=0 '" + file->utf8() + "'", status);
    EXPECT_EQ(status, 0);
    const std::string video = "codec_name=h264|width=360|height=640|nb_read_packets=" +
                              std::to_string(roomNumber("tagsWritten.video"));
    const std::string audio = "codec_name=aac|sample_rate=44100|nb_read_packets=" +
                              std::to_string(roomNumber("tagsWritten.audio"));
    EXPECT_NE(probe.find(video), std::string::npos) << probe << " wanted " << video;
    EXPECT_NE(probe.find(audio), std::string::npos) << probe << " wanted " << audio;
    // Every video packet decodes: after the first handshake and after the
    // reconnection, the pictures start with a key frame.
    const auto decoded = broadcast_testing::decodeVideoPackets(file->utf8());
    EXPECT_EQ(decoded.packets, roomNumber("tagsWritten.video")) << decoded.text;
    EXPECT_EQ(decoded.frames, decoded.packets) << decoded.text;

    int headers = 0;
    const auto tags = readFlvFileTags(file->utf8(), headers);
    ASSERT_FALSE(tags.empty());
    EXPECT_EQ(headers, 1);
    std::uint32_t lastVideo = 0, lastAudio = 0, videoEnd = 0;
    bool seenVideo = false, seenAudio = false;
    for (const auto& tag : tags) {
        if (tag.type == 9) {
            if (!seenVideo) {
                EXPECT_EQ(tag.data[1], 0) << "the first video tag is the AVC sequence header";
            }
            seenVideo = true;
            EXPECT_GE(tag.timestamp, lastVideo);
            lastVideo = tag.timestamp;
            videoEnd = std::max(videoEnd, tag.timestamp);
        } else if (tag.type == 8) {
            if (!seenAudio) {
                EXPECT_EQ(tag.data[1], 0) << "the first audio tag is the AAC sequence header";
            }
            seenAudio = true;
            EXPECT_GE(tag.timestamp, lastAudio);
            lastAudio = tag.timestamp;
        }
    }
    // Said on failure: which stream's tags the receiver took, and where the sound ended.
    auto byStream = roomRecord("byStream");
    EXPECT_GE(videoEnd, 17000u) << "video tags " << roomNumber("tagsWritten.video") << ", audio ends at " << lastAudio
                                << " ms, by stream " << (byStream ? byStream->description() : std::string("none"));
}

// Frames the upload queue still holds when the connection drops belong to
// that connection: they must not take the next connection's first send (the
// socket they would go to is gone, and the next one would wait for its
// completion for ever).
TEST_F(FlvPublishAcceptance, FramesStillQueuedAtADropLeaveTheNextConnectionFlowing) {
    const FlvClip& clip = publishClip();
    ASSERT_EQ(clip.error, "");
    std::vector<std::shared_ptr<QVLiveFrame>> frames(clip.video.begin(), clip.video.end());
    frames.insert(frames.end(), clip.audio.begin(), clip.audio.end());
    std::stable_sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a->timestamp < b->timestamp; });
    auto publisher = startPublisher();
    ASSERT_TRUE(runUntil([&] { return events_->ready == 1; }, 10s));
    const auto feed = [&](std::uint64_t fromMs, std::uint64_t untilMs) {
        for (const auto& frame : frames)
            if (frame->timestamp >= fromMs && frame->timestamp < untilMs) publisher->publishData(frame);
    };
    feed(0, 4000);
    ASSERT_TRUE(runUntil([&] { return roomNumber("lastTimestamp.video") >= 3000; }, 20s));

    // The upload queue is held while more frames are handed over and the connection drops.
    std::promise<void> release;
    std::shared_future<void> held = release.get_future().share();
    bool released = false;
    const auto letGo = [&] {
        if (!std::exchange(released, true)) release.set_value();
    };
    publisher->runOnUploadQueueForTesting([held] { held.wait(); });
    feed(4000, 4500);
    act("reset");
    const bool dropped = runUntil([&] { return events_->breaken == 1; }, 15s);
    letGo();
    ASSERT_TRUE(dropped);
    ASSERT_TRUE(runUntil([&] { return events_->ready == 2; }, 10s));

    feed(4500, 8000);
    EXPECT_TRUE(runUntil([&] { return roomNumber("lastTimestamp.video") >= 7000; }, 20s))
        << "the receiver's last video tag is at " << roomNumber("lastTimestamp.video") << " ms";
    publisher->stop();
    ASSERT_TRUE(runUntil([&] { return !events_->finished.empty(); }, 5s));
    auto violations = base::as<base::Array>(roomRecord("violations"));
    ASSERT_TRUE(violations);
    EXPECT_EQ(violations->count(), 0u) << violations->description();
    auto file = base::as<base::String>(roomRecord("file"));
    ASSERT_TRUE(file);
    const auto decoded = broadcast_testing::decodeVideoPackets(file->utf8());
    EXPECT_EQ(decoded.frames, decoded.packets) << decoded.text;
}

TEST_F(FlvPublishAcceptance, AReplyNamingAnotherStreamEndsPublishing) {
    stream_ = previewStream();
    auto startLiveBefore = base::as<base::Array>(roomRecord("startLive"));
    const std::size_t startsBefore = startLiveBefore ? startLiveBefore->count() : 0;
    control("replyStreamId=5");
    auto publisher = startPublisher();
    ASSERT_TRUE(runUntil([&] { return !events_->finished.empty(); }, 10s));
    runFor(300ms);
    ASSERT_EQ(events_->finished.size(), 1u);
    EXPECT_EQ(events_->finished[0].first, 1);
    EXPECT_EQ(events_->finished[0].second.value_or(""), "请求流不合法");
    auto logs = statistics("/v1/log/error");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(recordText(logs[0], "error_code"), "204");
    EXPECT_EQ(recordText(logs[0], "error_desc"), "验证服务器失败");
    EXPECT_EQ(recordText(logs[0], "stream_id"), stream_->streamId->utf8());
    runFor(3500ms);
    auto startLive = base::as<base::Array>(roomRecord("startLive"));
    EXPECT_EQ(startLive ? startLive->count() : 0u, startsBefore) << "no start-live without an accepted handshake";
}

class FlvPublisherStandIn : public broadcast_testing::FlvPublishFixture {};

TEST_F(FlvPublisherStandIn, RepliesInPiecesOrWithTrailingBytesAreAccepted) {
    for (const char* shape : {"replySplit=1", "replyExtra=40"}) {
        control("clear=1");
        control(shape);
        events_ = std::make_shared<broadcast_testing::PublisherEvents>();
        auto publisher = startPublisher();
        EXPECT_TRUE(runUntil([&] { return events_->ready == 1; }, 10s)) << shape;
        publisher->stop();
        ASSERT_TRUE(runUntil([&] { return events_->finished.size() == 1; }, 5s)) << shape;
    }
}

TEST_F(FlvPublisherStandIn, LookupsThatCannotBeUsedEndWithTheirLog) {
    const struct {
        const char* lookup;
        std::int64_t code;
        const char* message;
        const char* log;
        bool streamInLog;
    } cases[] = {
        {"noParams", 0, "连接socket失败", "203", true},
        {"bigStreamId", 0, "获取流媒体信息失败", "202", false},
        {"longToken", 0, "获取流媒体信息失败", "202", false},
    };
    for (const auto& c : cases) {
        control("clear=1");
        control(std::string("lookup=") + c.lookup);
        const auto logsBefore = statistics("/v1/log/error").size();
        events_ = std::make_shared<broadcast_testing::PublisherEvents>();
        stream_.reset();
        auto publisher = startPublisher();
        ASSERT_TRUE(runUntil([&] { return !events_->finished.empty(); }, 10s)) << c.lookup;
        EXPECT_EQ(events_->finished[0].first, c.code) << c.lookup;
        EXPECT_EQ(events_->finished[0].second.value_or(""), c.message) << c.lookup;
        ASSERT_TRUE(runUntil([&] { return statistics("/v1/log/error").size() == logsBefore + 1; }, 5s)) << c.lookup;
        const auto record = statistics("/v1/log/error").back();
        EXPECT_EQ(recordText(record, "error_code"), c.log) << c.lookup;
        EXPECT_EQ(recordText(record, "stream_id") != "<none>", c.streamInLog) << c.lookup;
        EXPECT_EQ(recordText(record, "user_id"), "10101");
        publisher->stop();
        runFor(100ms);
        EXPECT_EQ(events_->finished.size(), 1u) << c.lookup;
    }
}

TEST_F(FlvPublisherStandIn, AnUnansweredHandshakeTimesOutAndCountsAsADrop) {
    control("replySilent=1");
    auto publisher = FlvPublisher::create();
    stream_ = previewStream();
    publisher->setStream(stream_);
    publisher->setDelegate(events_);
    publisher->setReplyTimeout(300ms);
    ASSERT_TRUE(publisher->start());
    ASSERT_TRUE(runUntil([&] { return events_->breaken == 1; }, 10s));
    control("clear=1");
    ASSERT_TRUE(runUntil([&] { return events_->ready == 1; }, 10s));
    EXPECT_TRUE(events_->finished.empty());
    publisher->stop();
    ASSERT_TRUE(runUntil([&] { return events_->finished.size() == 1; }, 5s));
}

TEST_F(FlvPublisherStandIn, StopWhileReadyIsReportedOnceWithoutAMessage) {
    auto publisher = startPublisher();
    ASSERT_TRUE(runUntil([&] { return events_->ready == 1; }, 10s));
    EXPECT_FALSE(publisher->start()) << "a second start while ready";
    publisher->stop();
    publisher->stop();
    ASSERT_TRUE(runUntil([&] { return !events_->finished.empty(); }, 5s));
    runFor(300ms);
    ASSERT_EQ(events_->finished.size(), 1u);
    EXPECT_EQ(events_->finished[0].first, 0);
    EXPECT_FALSE(events_->finished[0].second);
}

TEST_F(FlvPublisherStandIn, TheUploaderClosingTheConnectionIsAFailureNotAStop) {
    auto publisher = startPublisher();
    ASSERT_TRUE(runUntil([&] { return events_->ready == 1; }, 10s));
    act("close");
    ASSERT_TRUE(runUntil([&] { return !events_->finished.empty(); }, 10s));
    runFor(300ms);
    ASSERT_EQ(events_->finished.size(), 1u);
    EXPECT_EQ(events_->finished[0].second.value_or("<none>"), "直播已断开");
    EXPECT_EQ(events_->breaken, 0);
    EXPECT_FALSE(publisher->isReadly());
    publisher->stop();
    runFor(100ms);
    EXPECT_EQ(events_->finished.size(), 1u) << "told once";
}

// The encoder hands frames to the publisher as the session does: only once it is ready.
struct EncoderToPublisher : QVLiveH264EncodeDelegate {
    std::weak_ptr<FlvPublisher> publisher;
    void didVideoEncoder(const std::shared_ptr<QVLiveFrame>& frame, const std::optional<base::Error>&) override {
        auto target = publisher.lock();
        if (frame && target && target->isReadly()) target->publishData(frame);
    }
};

// A moving picture, so the encoder has something to say.
std::shared_ptr<gfx::Bitmap> publishTestPicture(int index) {
    auto bitmap = std::make_shared<gfx::Bitmap>(360, 640);
    auto* pixels = bitmap->mutableData();
    for (int y = 0; y < 640; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * bitmap->stride());
        for (int x = 0; x < 360; ++x)
            row[x] = 0xFF000000u | static_cast<std::uint32_t>(((x + index * 4) & 0xFF) << 16) |
                     static_cast<std::uint32_t>(((y + index * 2) & 0xFF) << 8);
    }
    bitmap->markDirty();
    return bitmap;
}

// A camera that was running before the connection: once the uploader
// accepts it (the first time and after a reconnection) the first picture
// sent is one of the first two encoded (the first may come before any sound
// could be written), not the encoder's next scheduled key frame.
TEST_F(FlvPublisherStandIn, EachConnectionsPicturesStartWithTheFirstFrameEncodedAfterIt) {
    auto encoder = QVH264HardEncoder::initWithVideoStreamConfiguration(std::make_shared<QVLiveVideoStreamingConfiguration>());
    ASSERT_TRUE(encoder->hasSession());
    auto sink = std::make_shared<EncoderToPublisher>();
    encoder->setDelegate(sink);
    events_->wantsKeyFrame = [weak = std::weak_ptr<QVH264HardEncoder>(encoder)] {
        if (auto target = weak.lock()) target->requestKeyFrame();
    };
    constexpr std::uint64_t kFrameMs = 40;
    int next = 0;
    std::shared_ptr<FlvPublisher> publisher;
    // One picture and one sound frame, 40 ms apart on the stream's clock.
    const auto encodeFrames = [&](int count) {
        for (int i = 0; i < count; ++i, ++next) {
            const std::uint64_t at = static_cast<std::uint64_t>(next) * kFrameMs;
            encoder->encodeImageBuffer(publishTestPicture(next), nullptr, at);
            if (!publisher || !publisher->isReadly()) continue;
            const std::uint8_t config[] = {0x12, 0x10};
            const std::uint8_t sound[] = {0x21, 0x10, 0x04, 0x60, 0x8c, 0x1c};
            auto audio = QVLiveFrame::initWithDataTimestampFrameType(base::Data::make(std::span<const std::uint8_t>(sound)), at,
                                                                     QVLiveFrame::kAudioFrame);
            audio->exData1 = base::Data::make(std::span<const std::uint8_t>(config));
            publisher->publishData(audio);
        }
    };
    encodeFrames(5);  // the camera runs while the uploader is looked up
    publisher = startPublisher();
    sink->publisher = publisher;
    ASSERT_TRUE(runUntil([&] { return events_->ready == 1; }, 10s));
    const std::uint64_t firstConnection = static_cast<std::uint64_t>(next) * kFrameMs;
    encodeFrames(30);
    ASSERT_TRUE(runUntil([&] { return roomNumber("tagsWritten.video") >= 10; }, 10s))
        << "no picture sent in the 30 frames after the connection";
    act("reset");
    ASSERT_TRUE(runUntil([&] { return events_->ready == 2; }, 15s));
    const std::uint64_t secondConnection = static_cast<std::uint64_t>(next) * kFrameMs;
    const auto videoBefore = roomNumber("tagsWritten.video");
    encodeFrames(30);
    ASSERT_TRUE(runUntil([&] { return roomNumber("tagsWritten.video") >= videoBefore + 10; }, 10s))
        << "no picture sent in the 30 frames after the reconnection";
    publisher->stop();
    ASSERT_TRUE(runUntil([&] { return !events_->finished.empty(); }, 5s));

    auto file = base::as<base::String>(roomRecord("file"));
    ASSERT_TRUE(file);
    int headers = 0;
    std::vector<std::uint64_t> keyFrames;
    for (const auto& tag : readFlvFileTags(file->utf8(), headers))
        if (tag.type == 9 && tag.data.size() > 1 && tag.data[1] == 1 && (tag.data[0] >> 4) == 1) keyFrames.push_back(tag.timestamp);
    ASSERT_FALSE(keyFrames.empty());
    EXPECT_LE(keyFrames.front(), firstConnection + kFrameMs);
    EXPECT_TRUE(std::any_of(keyFrames.begin(), keyFrames.end(), [&](std::uint64_t at) {
        return at >= secondConnection && at <= secondConnection + kFrameMs;
    })) << "the reconnection's first picture";
}

TEST_F(FlvPublisherStandIn, OneHundredTwentyDropsLogOnceAndTheNextEndsPublishing) {
    base::ScopedVirtualClock clock;
    stream_ = previewStream();
    control("refuse=1");
    auto publisher = FlvPublisher::create();
    publisher->setStream(stream_);
    publisher->setDelegate(events_);
    ASSERT_TRUE(publisher->start());
    for (int drop = 1; drop <= 120; ++drop) {
        ASSERT_TRUE(runUntil([&] { return events_->breaken == drop; }, 10s)) << "drop " << drop;
        clock.advance(1s);
    }
    ASSERT_TRUE(runUntil([&] { return !events_->finished.empty(); }, 10s));
    EXPECT_NE(events_->finished[0].first, 0);
    EXPECT_EQ(events_->finished[0].second.value_or("").rfind("发生网络错误,错误代号:", 0), 0u);
    runFor(300ms);
    std::vector<std::string> codes;
    for (const auto& record : statistics("/v1/log/error")) codes.push_back(recordText(record, "error_code"));
    EXPECT_EQ(codes, std::vector<std::string>{"205"});
    EXPECT_EQ(events_->breaken, 120);
}

}  // namespace
