#include "app/Broadcast/QVLiveAudioStreamingConfiguration.h"

#include <charconv>
#include <string_view>

#include "platform/base/ClassRegistration.h"
#include "platform/base/DeviceSettings.h"

QV_REGISTER_CLASS(QVLiveAudioStreamingConfiguration,
                  QV_PROPERTY(hasAacHardwareSupportForCodec),
                  QV_PROPERTY(numberOfChannels),
                  QV_PROPERTY(audioSampleRate))

namespace {

// The integer a text starts with, as C's integer reading takes it (0 when
// there is none).
long audioConfigLeadingInteger(std::string_view text) {
    long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

QVLiveAudioStreamingConfiguration::QVLiveAudioStreamingConfiguration() {
    hasAacHardwareSupportForCodec = true;
    numberOfChannels = 2;
    audioSampleRate = isNewThaniPhone6() ? 48000 : 44100;
    const auto index = static_cast<std::uint8_t>(sampleRateIndex(audioSampleRate));
    asc_[0] = static_cast<std::uint8_t>(0x10 | (index >> 1));
    asc_[1] = static_cast<std::uint8_t>(((index & 1) << 7) | ((numberOfChannels << 3) & 0x78));
}

std::shared_ptr<QVLiveAudioStreamingConfiguration> QVLiveAudioStreamingConfiguration::defaultConfiguration() {
    static const std::shared_ptr<QVLiveAudioStreamingConfiguration> configuration =
        std::make_shared<QVLiveAudioStreamingConfiguration>();
    return configuration;
}

std::int64_t QVLiveAudioStreamingConfiguration::sampleRateIndex(std::int64_t sampleRate) const {
    static constexpr std::int64_t kRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                              22050, 16000, 12000, 11025, 8000,  7350};
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(std::size(kRates)); ++i)
        if (kRates[i] == sampleRate) return i;
    return 15;
}

std::string QVLiveAudioStreamingConfiguration::deviceName() {
    return base::DeviceSettings::shared().modelIdentifier();
}

bool QVLiveAudioStreamingConfiguration::isNewThaniPhone6() { return isNewThaniPhone6(deviceName()); }

bool QVLiveAudioStreamingConfiguration::isNewThaniPhone6(const std::string& machine) {
    const auto comma = machine.find(',');
    if (comma == std::string::npos) return false;
    const std::string_view head = std::string_view(machine).substr(0, comma);
    if (head.starts_with("iPhone")) return audioConfigLeadingInteger(head.substr(6)) > 7;
    if (head.starts_with("iPad")) return audioConfigLeadingInteger(head.substr(4)) > 4;
    return false;
}
