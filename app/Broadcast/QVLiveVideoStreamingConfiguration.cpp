#include "app/Broadcast/QVLiveVideoStreamingConfiguration.h"

#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(QVLiveVideoStreamingConfiguration,
                  QV_PROPERTY(hasH264HardwareSupportForCodec),
                  QV_PROPERTY(videoFrameRate),
                  QV_PROPERTY(videoMaxKeyframeInterval),
                  QV_PROPERTY(videoBitRate),
                  QV_METHOD(videoSize),
                  QV_METHOD(isClipVideo))

QVLiveVideoStreamingConfiguration::QVLiveVideoStreamingConfiguration() {
    hasH264HardwareSupportForCodec = true;
    videoFrameRate = 24;
    sessionPreset = kPreset640x480;
    videoSize_ = supportVideoSize();
    videoMaxKeyframeInterval = 2 * videoFrameRate;
    videoBitRate = 819200;
}

std::shared_ptr<QVLiveVideoStreamingConfiguration> QVLiveVideoStreamingConfiguration::defaultConfiguration() {
    static const std::shared_ptr<QVLiveVideoStreamingConfiguration> configuration =
        std::make_shared<QVLiveVideoStreamingConfiguration>();
    return configuration;
}

gfx::Size QVLiveVideoStreamingConfiguration::supportVideoSize() const {
    if (sessionPreset == kPresetiFrame960x540) return {540, 960};
    return {360, 640};
}

std::string QVLiveVideoStreamingConfiguration::supportSessionPreset() { return kPreset640x480; }
