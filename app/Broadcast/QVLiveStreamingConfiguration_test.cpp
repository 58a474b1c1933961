#include <string>

#include <gtest/gtest.h>

#include "app/Broadcast/QVLiveAudioStreamingConfiguration.h"
#include "app/Broadcast/QVLiveFrame.h"
#include "app/Broadcast/QVLiveStreamingBuffer.h"
#include "app/Broadcast/QVLiveVideoStreamingConfiguration.h"
#include "platform/base/Data.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/MutableArray.h"

namespace {

class ScopedModelIdentifier {
public:
    explicit ScopedModelIdentifier(std::string model) : saved_(base::DeviceSettings::shared().modelIdentifier()) {
        base::DeviceSettings::shared().setModelIdentifier(std::move(model));
    }
    ~ScopedModelIdentifier() { base::DeviceSettings::shared().setModelIdentifier(saved_); }

private:
    std::string saved_;
};

} // namespace

TEST(QVLiveAudioStreamingConfiguration, SampleRateFollowsTheMachine) {
    const struct {
        const char* machine;
        std::int64_t rate;
        std::uint8_t asc0, asc1;
    } cases[] = {
        {"iPhone7,2", 44100, 0x12, 0x10}, {"iPhone8,1", 48000, 0x11, 0x90}, {"iPad4,1", 44100, 0x12, 0x10},
        {"iPad5,3", 48000, 0x11, 0x90},   {"x86_64", 44100, 0x12, 0x10},    {"iPhone10,3", 48000, 0x11, 0x90},
        {"iPod7,1", 44100, 0x12, 0x10},
    };
    for (const auto& c : cases) {
        ScopedModelIdentifier model(c.machine);
        QVLiveAudioStreamingConfiguration configuration;
        EXPECT_EQ(configuration.audioSampleRate, c.rate) << c.machine;
        EXPECT_EQ(configuration.asc()[0], c.asc0) << c.machine;
        EXPECT_EQ(configuration.asc()[1], c.asc1) << c.machine;
    }
}

TEST(QVLiveAudioStreamingConfiguration, SampleRateIndex) {
    QVLiveAudioStreamingConfiguration configuration;
    EXPECT_EQ(configuration.sampleRateIndex(96000), 0);
    EXPECT_EQ(configuration.sampleRateIndex(48000), 3);
    EXPECT_EQ(configuration.sampleRateIndex(44100), 4);
    EXPECT_EQ(configuration.sampleRateIndex(7350), 12);
    EXPECT_EQ(configuration.sampleRateIndex(12345), 15);
}

TEST(QVLiveVideoStreamingConfiguration, Defaults) {
    auto configuration = QVLiveVideoStreamingConfiguration::defaultConfiguration();
    EXPECT_EQ(configuration, QVLiveVideoStreamingConfiguration::defaultConfiguration());
    EXPECT_EQ(configuration->videoSize().width, 360);
    EXPECT_EQ(configuration->videoSize().height, 640);
    EXPECT_EQ(configuration->videoFrameRate, 24u);
    EXPECT_EQ(configuration->videoMaxKeyframeInterval, 48u);
    EXPECT_EQ(configuration->videoBitRate, 819200u);
    EXPECT_TRUE(configuration->isClipVideo());

    QVLiveVideoStreamingConfiguration larger;
    larger.sessionPreset = QVLiveVideoStreamingConfiguration::kPresetiFrame960x540;
    larger.setIsClipVideo(true);
    EXPECT_FALSE(larger.isClipVideo());
    EXPECT_EQ(larger.supportVideoSize().width, 540);
    EXPECT_EQ(larger.supportVideoSize().height, 960);
}

TEST(QVLiveStreamingBuffer, FirstInFirstOut) {
    QVLiveStreamingBuffer buffer;
    buffer.popFirstObject();
    auto first = QVLiveFrame::initWithData(base::Data::make(std::string_view("a")));
    auto second = QVLiveFrame::initWithData(base::Data::make(std::string_view("b")));
    buffer.appendObject(first);
    buffer.appendObject(second);
    buffer.popFirstObject();
    ASSERT_EQ(buffer.array->count(), 1u);
    EXPECT_EQ(buffer.array->objectAtIndex(0), second);
    EXPECT_EQ(first->frameType, 0);
    EXPECT_EQ(first->timestamp, 0u);
}
