#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "app/Broadcast/QVAACHardEncoder.h"
#include "app/Broadcast/QVH264HardEncoder.h"
#include "app/Broadcast/QVLiveAACEncoder.h"
#include "app/Broadcast/QVLiveAudioStreamingConfiguration.h"
#include "app/Broadcast/QVLiveFrame.h"
#include "app/Broadcast/QVLiveH264Encoder.h"
#include "app/Broadcast/QVLiveVideoStreamingConfiguration.h"
#include "platform/base/AppEvent.h"
#include "platform/base/Data.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Bitmap.h"

namespace {

struct EncodedFrames : QVLiveH264EncodeDelegate, QVLiveAACEncodeDelegate {
    std::vector<std::shared_ptr<QVLiveFrame>> frames;
    int errors = 0;
    void didVideoEncoder(const std::shared_ptr<QVLiveFrame>& frame, const std::optional<base::Error>& error) override {
        if (error) ++errors;
        if (frame) frames.push_back(frame);
    }
    void didAudioEncoder(const std::shared_ptr<QVLiveFrame>& frame, const std::optional<base::Error>& error) override {
        if (error) ++errors;
        if (frame) frames.push_back(frame);
    }
};

// A moving picture, so the encoder has something to say.
std::shared_ptr<gfx::Bitmap> encoderTestPicture(int index) {
    auto bitmap = std::make_shared<gfx::Bitmap>(360, 640);
    auto* pixels = bitmap->mutableData();
    for (int y = 0; y < 640; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * bitmap->stride());
        for (int x = 0; x < 360; ++x)
            row[x] = 0xFF000000u | static_cast<std::uint32_t>(((x + index * 4) & 0xFF) << 16) |
                     static_cast<std::uint32_t>(((y + index * 2) & 0xFF) << 8) | static_cast<std::uint32_t>((x ^ y) & 0xFF);
    }
    bitmap->markDirty();
    return bitmap;
}

int nalType(const QVLiveFrame& frame) { return frame.data->bytes()[0] & 0x1F; }

// Decodes the frames as a player would; the number of pictures out.
int decodeVideo(const std::vector<std::shared_ptr<QVLiveFrame>>& frames) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (avcodec_open2(context, codec, nullptr) < 0) return -1;
    AVPacket* packet = av_packet_alloc();
    AVFrame* picture = av_frame_alloc();
    int pictures = 0;
    auto feed = [&](const std::vector<std::uint8_t>& annexB) {
        av_new_packet(packet, static_cast<int>(annexB.size()));
        std::memcpy(packet->data, annexB.data(), annexB.size());
        avcodec_send_packet(context, packet);
        av_packet_unref(packet);
        while (avcodec_receive_frame(context, picture) == 0) ++pictures;
    };
    const std::uint8_t startCode[4] = {0, 0, 0, 1};
    for (const auto& frame : frames) {
        std::vector<std::uint8_t> bytes;
        for (const auto& part : {frame->exData1, frame->exData2, frame->data}) {
            bytes.insert(bytes.end(), startCode, startCode + 4);
            bytes.insert(bytes.end(), part->bytes(), part->bytes() + part->length());
        }
        feed(bytes);
    }
    avcodec_send_packet(context, nullptr);
    while (avcodec_receive_frame(context, picture) == 0) ++pictures;
    av_frame_free(&picture);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return pictures;
}

} // namespace

TEST(QVH264HardEncoder, KeyFramesOnTheIntervalOnlySlicesOut) {
    auto config = std::make_shared<QVLiveVideoStreamingConfiguration>();
    auto encoder = QVH264HardEncoder::initWithVideoStreamConfiguration(config);
    ASSERT_TRUE(encoder->hasSession());
    auto sink = std::make_shared<EncodedFrames>();
    encoder->setDelegate(sink);
    for (int i = 0; i < 100; ++i) encoder->encodeImageBuffer(encoderTestPicture(i), nullptr, 1000 + 42 * i);
    encoder->stopEncoder();
    EXPECT_EQ(encoder->forcedKeyFrames(), (std::vector<std::int64_t>{48, 96}));
    EXPECT_EQ(sink->errors, 0);
    ASSERT_EQ(sink->frames.size(), 100u) << "one slice per frame";
    std::vector<std::uint64_t> keyTimes;
    for (const auto& frame : sink->frames) {
        const int type = nalType(*frame);
        EXPECT_TRUE(type == 1 || type == 5) << type;
        EXPECT_EQ(frame->frameType == QVLiveFrame::kVideoKeyFrame, type == 5);
        ASSERT_TRUE(frame->exData1 && frame->exData2);
        EXPECT_EQ(frame->exData1->bytes()[0] & 0x1F, 7);
        EXPECT_EQ(frame->exData1->bytes()[1], 77) << "Main profile";
        EXPECT_EQ(frame->exData2->bytes()[0] & 0x1F, 8);
        if (frame->frameType == QVLiveFrame::kVideoKeyFrame) keyTimes.push_back(frame->timestamp);
    }
    // The first picture, then the 48th and the 96th: no scene cuts.
    EXPECT_EQ(keyTimes, (std::vector<std::uint64_t>{1000, 1000 + 42 * 47, 1000 + 42 * 95}));
    EXPECT_EQ(sink->frames.back()->timestamp, 1000u + 42 * 99);
    EXPECT_EQ(decodeVideo(sink->frames), 100);
}

// A new connection asks for a key frame: the next frame is one, and the
// schedule goes on as before.
TEST(QVH264HardEncoder, AKeyFrameAskedForIsTheNextFrame) {
    auto encoder = QVH264HardEncoder::initWithVideoStreamConfiguration(std::make_shared<QVLiveVideoStreamingConfiguration>());
    auto sink = std::make_shared<EncodedFrames>();
    encoder->setDelegate(sink);
    for (int i = 0; i < 10; ++i) encoder->encodeImageBuffer(encoderTestPicture(i), nullptr, 42 * i);
    encoder->requestKeyFrame();
    for (int i = 10; i < 50; ++i) encoder->encodeImageBuffer(encoderTestPicture(i), nullptr, 42 * i);
    encoder->stopEncoder();
    EXPECT_EQ(encoder->forcedKeyFrames(), (std::vector<std::int64_t>{11, 48}));
    std::vector<std::uint64_t> keyTimes;
    for (const auto& frame : sink->frames)
        if (frame->frameType == QVLiveFrame::kVideoKeyFrame) keyTimes.push_back(frame->timestamp);
    EXPECT_EQ(keyTimes, (std::vector<std::uint64_t>{0, 42 * 10, 42 * 47}));
    EXPECT_EQ(decodeVideo(sink->frames), 50);
}

TEST(QVH264HardEncoder, InactiveAppEncodesNothingAndComesBackWithAKeyFrame) {
    auto config = std::make_shared<QVLiveVideoStreamingConfiguration>();
    auto encoder = QVH264HardEncoder::initWithVideoStreamConfiguration(config);
    auto sink = std::make_shared<EncodedFrames>();
    encoder->setDelegate(sink);
    for (int i = 0; i < 5; ++i) encoder->encodeImageBuffer(encoderTestPicture(i), nullptr, i * 42);
    const auto sps = sink->frames.front()->exData1;
    base::NotificationCenter::defaultCenter().post(base::ApplicationWillResignActiveNotification);
    EXPECT_TRUE(encoder->isBackGround());
    const auto before = sink->frames.size();
    encoder->encodeImageBuffer(encoderTestPicture(5), nullptr, 5 * 42);
    EXPECT_EQ(sink->frames.size(), before);
    EXPECT_EQ(encoder->frameCount(), 5);
    base::NotificationCenter::defaultCenter().post(base::ApplicationDidBecomeActiveNotification);
    encoder->encodeImageBuffer(encoderTestPicture(6), nullptr, 6 * 42);
    ASSERT_EQ(sink->frames.size(), before + 1);
    EXPECT_EQ(sink->frames.back()->frameType, QVLiveFrame::kVideoKeyFrame);
    EXPECT_EQ(sink->frames.back()->exData1, sps) << "the first parameter sets stay";
}

TEST(QVLiveEncoders, FacadesWithoutTheHardwareFlagDoNothing) {
    auto video = std::make_shared<QVLiveVideoStreamingConfiguration>();
    video->hasH264HardwareSupportForCodec = false;
    auto h264 = QVLiveH264Encoder::initWithVideoStreamConfiguration(video);
    auto sink = std::make_shared<EncodedFrames>();
    h264->setDelegate(sink);
    EXPECT_FALSE(h264->h264Encoder());
    h264->encodeImageBuffer(encoderTestPicture(0), nullptr, 0);
    auto audio = std::make_shared<QVLiveAudioStreamingConfiguration>();
    audio->hasAacHardwareSupportForCodec = false;
    auto aac = QVLiveAACEncoder::initWithAudioStreamConfiguration(audio);
    aac->setDelegate(sink);
    EXPECT_FALSE(aac->aacEncoder());
    std::vector<std::int16_t> pcm(2048 * 2);
    aac->encodeAudioData({2, static_cast<std::uint32_t>(pcm.size() * 2), pcm.data()}, 0);
    EXPECT_TRUE(sink->frames.empty());
    EXPECT_EQ(h264->delegate(), sink);
}

namespace {

// Decoded samples per channel of AAC frames.
std::int64_t decodeAudioSamples(const std::vector<std::shared_ptr<QVLiveFrame>>& frames, int rate) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_AAC);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    const auto& asc = frames.front()->exData1;
    context->extradata = static_cast<std::uint8_t*>(av_mallocz(asc->length() + AV_INPUT_BUFFER_PADDING_SIZE));
    std::memcpy(context->extradata, asc->bytes(), asc->length());
    context->extradata_size = static_cast<int>(asc->length());
    context->sample_rate = rate;
    if (avcodec_open2(context, codec, nullptr) < 0) return -1;
    AVPacket* packet = av_packet_alloc();
    AVFrame* samples = av_frame_alloc();
    std::int64_t total = 0;
    for (const auto& frame : frames) {
        av_new_packet(packet, static_cast<int>(frame->data->length()));
        std::memcpy(packet->data, frame->data->bytes(), frame->data->length());
        avcodec_send_packet(context, packet);
        av_packet_unref(packet);
        while (avcodec_receive_frame(context, samples) == 0) total += samples->nb_samples;
    }
    av_frame_free(&samples);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return total;
}

std::vector<std::int16_t> tone(int count, int channels, int rate, std::int64_t start) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(count * channels));
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[static_cast<std::size_t>(i * channels + c)] =
                static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * static_cast<double>(start + i) / rate));
    return pcm;
}

} // namespace

TEST(QVAACHardEncoder, EverySampleOnceWhateverTheBufferSize) {
    for (int bufferFrames : {441, 1024, 4096}) {
        auto config = std::make_shared<QVLiveAudioStreamingConfiguration>();
        QVAACHardEncoder encoder(config);
        auto sink = std::make_shared<EncodedFrames>();
        encoder.setDelegate(sink);
        const int rate = static_cast<int>(config->audioSampleRate);
        std::int64_t fed = 0;
        while (fed < rate * 2) {
            auto pcm = tone(bufferFrames, 2, rate, fed);
            fed += bufferFrames;
            encoder.encodeAudioData({2, static_cast<std::uint32_t>(pcm.size() * 2), pcm.data()},
                                    static_cast<std::uint64_t>(fed * 1000 / rate));
        }
        EXPECT_EQ(encoder.samplesIn(), fed);
        EXPECT_EQ(sink->errors, 0);
        ASSERT_FALSE(sink->frames.empty());
        // One frame per 1024 samples taken in, less what the encoder still holds.
        const auto frames = static_cast<std::int64_t>(sink->frames.size());
        EXPECT_GE(frames, fed / 1024 - 2) << bufferFrames;
        EXPECT_LE(frames, fed / 1024) << bufferFrames;
        const std::int64_t decoded = decodeAudioSamples(sink->frames, rate);
        EXPECT_LE(std::llabs(decoded - frames * 1024), 1024) << bufferFrames;
        // Times follow the sample positions from 0.
        EXPECT_EQ(sink->frames.front()->timestamp, 0u);
        for (std::size_t i = 1; i < sink->frames.size(); ++i)
            EXPECT_GT(sink->frames[i]->timestamp, sink->frames[i - 1]->timestamp);
        const double lastMs = static_cast<double>((frames - 2) * 1024) * 1000.0 / rate;
        EXPECT_NEAR(static_cast<double>(sink->frames.back()->timestamp), lastMs, 2.0) << bufferFrames;
        EXPECT_EQ(sink->frames.front()->exData1->hexString(), "1210");
    }
}

TEST(QVAACHardEncoder, SpecificConfigFollowsTheRateAndAClockJumpMovesTheAnchor) {
    auto& settings = base::DeviceSettings::shared();
    const std::string saved = settings.modelIdentifier();
    settings.setModelIdentifier("iPhone8,1");
    auto config = std::make_shared<QVLiveAudioStreamingConfiguration>();
    settings.setModelIdentifier(saved);
    ASSERT_EQ(config->audioSampleRate, 48000);
    QVAACHardEncoder encoder(config);
    auto sink = std::make_shared<EncodedFrames>();
    encoder.setDelegate(sink);
    std::int64_t fed = 0;
    std::uint64_t clock = 0;
    for (int i = 0; i < 20; ++i) {
        auto pcm = tone(1024, 2, 48000, fed);
        fed += 1024;
        clock = static_cast<std::uint64_t>(fed * 1000 / 48000) + (i >= 10 ? 500 : 0);  // 0.5 s lost at buffer 10
        encoder.encodeAudioData({2, static_cast<std::uint32_t>(pcm.size() * 2), pcm.data()}, clock);
    }
    ASSERT_GE(sink->frames.size(), 15u);
    EXPECT_EQ(sink->frames.front()->exData1->hexString(), "1190");
    // After the jump the frames carry the clock's new times.
    EXPECT_NEAR(static_cast<double>(sink->frames.back()->timestamp),
                500.0 + static_cast<double>((sink->frames.size() - 2) * 1024) * 1000.0 / 48000, 25.0);
}

TEST(QVAACHardEncoder, ALateBurstOfBuffersNeverSendsATimeTwiceOrBackwards) {
    auto config = std::make_shared<QVLiveAudioStreamingConfiguration>();
    QVAACHardEncoder encoder(config);
    auto sink = std::make_shared<EncodedFrames>();
    encoder.setDelegate(sink);
    const int rate = static_cast<int>(config->audioSampleRate);
    std::int64_t fed = 0;
    for (int i = 0; i < 60; ++i) {
        auto pcm = tone(1024, 2, rate, fed);
        fed += 1024;
        // Buffers 10 to 19 are held up and handed over together 300 ms late,
        // which moves the anchor forward and then back again.
        const std::int64_t onTime = fed * 1000 / rate;
        const std::int64_t arrival = i >= 10 && i < 20 ? (10 + 1) * 1024 * 1000 / rate + 300 : onTime;
        encoder.encodeAudioData({2, static_cast<std::uint32_t>(pcm.size() * 2), pcm.data()},
                                static_cast<std::uint64_t>(arrival));
    }
    ASSERT_GE(sink->frames.size(), 50u);
    for (std::size_t i = 1; i < sink->frames.size(); ++i)
        EXPECT_GT(sink->frames[i]->timestamp, sink->frames[i - 1]->timestamp) << i;
    // Once the buffers come on time again, so do the frames' times.
    EXPECT_NEAR(static_cast<double>(sink->frames.back()->timestamp),
                static_cast<double>((sink->frames.size() - 2) * 1024) * 1000.0 / rate, 25.0);
}
