#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/gfx/Size.h"

// The go-live's video preset, created once and only read afterwards by
// capture, encoder, publisher and session on their own threads.
class QVLiveVideoStreamingConfiguration : public base::Object {
    QV_CLASS(QVLiveVideoStreamingConfiguration, base::Object)
public:
    static constexpr const char* kPreset640x480 = "AVCaptureSessionPreset640x480";
    static constexpr const char* kPresetiFrame960x540 = "AVCaptureSessionPresetiFrame960x540";

    QVLiveVideoStreamingConfiguration();
    static std::shared_ptr<QVLiveVideoStreamingConfiguration> defaultConfiguration();

    // 540 x 960 for the iFrame preset, else 360 x 640 (portrait: width is
    // the smaller side).
    gfx::Size supportVideoSize() const;
    // The larger preset when a capture session can take it. The capture
    // layer answers that; without a camera it is the 640 x 480 preset.
    static std::string supportSessionPreset();
    bool isClipVideo() const { return sessionPreset == kPreset640x480; }
    void setIsClipVideo(bool value) { storedIsClipVideo_ = value; }

    gfx::Size videoSize() const { return videoSize_; }
    void setVideoSize(gfx::Size size) { videoSize_ = size; }

    bool hasH264HardwareSupportForCodec = true;
    std::uint64_t videoFrameRate = 24;
    std::string sessionPreset = kPreset640x480;
    std::uint64_t videoMaxKeyframeInterval = 48;
    std::uint64_t videoBitRate = 819200;

private:
    gfx::Size videoSize_;
    bool storedIsClipVideo_ = false;
};
