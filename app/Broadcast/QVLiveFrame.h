#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Data;
}

// One encoded unit on its way from an encoder to the publisher: an H.264
// NAL unit (no start code, no length prefix) or a raw AAC frame. Every video
// frame carries the SPS and PPS, every audio frame its AudioSpecificConfig.
// Not changed once the encoder has filled it.
class QVLiveFrame : public base::Object {
    QV_CLASS(QVLiveFrame, base::Object)
public:
    enum : std::int64_t { kVideoKeyFrame = 1, kVideoFrame = 2, kAudioFrame = 3 };

    QVLiveFrame() = default;
    static std::shared_ptr<QVLiveFrame> initWithData(std::shared_ptr<base::Data> data);
    static std::shared_ptr<QVLiveFrame> initWithDataTimestampFrameType(std::shared_ptr<base::Data> data,
                                                                      std::uint64_t timestamp, std::int64_t frameType);

    bool isVideo() const { return frameType == kVideoKeyFrame || frameType == kVideoFrame; }
    bool isAudio() const { return frameType == kAudioFrame; }

    std::shared_ptr<base::Data> data;
    std::int64_t frameType = 0;
    std::uint64_t timestamp = 0;  // ms since the first captured frame of the upload
    std::shared_ptr<base::Data> exData1;  // SPS, or the AudioSpecificConfig
    std::shared_ptr<base::Data> exData2;  // PPS
};
