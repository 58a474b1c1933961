#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"

// The go-live's audio preset: AAC-LC, stereo, 48 kHz on newer phones and
// 44.1 kHz otherwise, with the AudioSpecificConfig of those values.
class QVLiveAudioStreamingConfiguration : public base::Object {
    QV_CLASS(QVLiveAudioStreamingConfiguration, base::Object)
public:
    QVLiveAudioStreamingConfiguration();
    // Created once, on first use; later changes of the device model do not
    // change it (tests build their own).
    static std::shared_ptr<QVLiveAudioStreamingConfiguration> defaultConfiguration();

    // The MPEG-4 samplingFrequencyIndex of a rate; 15 for a non-standard one.
    std::int64_t sampleRateIndex(std::int64_t sampleRate) const;
    // The imitated phone's model identifier ("iPhone8,1").
    static std::string deviceName();
    static bool isNewThaniPhone6();
    static bool isNewThaniPhone6(const std::string& machine);

    const std::array<std::uint8_t, 2>& asc() const { return asc_; }
    void setAsc(const std::array<std::uint8_t, 2>& asc) { asc_ = asc; }

    bool hasAacHardwareSupportForCodec = true;
    std::int64_t numberOfChannels = 2;
    std::int64_t audioSampleRate = 44100;

private:
    std::array<std::uint8_t, 2> asc_{};
};
