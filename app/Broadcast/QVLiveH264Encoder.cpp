#include "app/Broadcast/QVLiveH264Encoder.h"

#include "app/Broadcast/QVH264HardEncoder.h"
#include "app/Broadcast/QVLiveVideoStreamingConfiguration.h"

QVLiveH264Encoder::QVLiveH264Encoder(const std::shared_ptr<QVLiveVideoStreamingConfiguration>& configuration) {
    auto config = configuration ? configuration : QVLiveVideoStreamingConfiguration::defaultConfiguration();
    // No software fallback: without the hardware flag nothing is encoded.
    if (config->hasH264HardwareSupportForCodec) h264Encoder_ = QVH264HardEncoder::initWithVideoStreamConfiguration(config);
}

QVLiveH264Encoder::~QVLiveH264Encoder() = default;

std::shared_ptr<QVLiveH264Encoder> QVLiveH264Encoder::initWithVideoStreamConfiguration(
    const std::shared_ptr<QVLiveVideoStreamingConfiguration>& configuration) {
    return std::make_shared<QVLiveH264Encoder>(configuration);
}

void QVLiveH264Encoder::encodeImageBuffer(const std::shared_ptr<const gfx::Bitmap>& imageBuffer, const void* pixelBytes,
                                          std::uint64_t timeStamp) {
    if (h264Encoder_) h264Encoder_->encodeImageBuffer(imageBuffer, pixelBytes, timeStamp);
}

void QVLiveH264Encoder::stopEncoder() {
    if (h264Encoder_) h264Encoder_->stopEncoder();
}

void QVLiveH264Encoder::requestKeyFrame() {
    if (h264Encoder_) h264Encoder_->requestKeyFrame();
}

void QVLiveH264Encoder::setDelegate(std::weak_ptr<QVLiveH264EncodeDelegate> delegate) {
    h264Delegate_ = delegate;
    if (h264Encoder_) h264Encoder_->setDelegate(std::move(delegate));
}
