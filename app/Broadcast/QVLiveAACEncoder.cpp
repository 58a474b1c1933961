#include "app/Broadcast/QVLiveAACEncoder.h"

#include "app/Broadcast/QVAACHardEncoder.h"
#include "app/Broadcast/QVLiveAudioStreamingConfiguration.h"

QVLiveAACEncoder::QVLiveAACEncoder(const std::shared_ptr<QVLiveAudioStreamingConfiguration>& configuration) {
    auto config = configuration ? configuration : QVLiveAudioStreamingConfiguration::defaultConfiguration();
    if (config->hasAacHardwareSupportForCodec) aacEncoder_ = std::make_shared<QVAACHardEncoder>(config);
}

QVLiveAACEncoder::~QVLiveAACEncoder() = default;

std::shared_ptr<QVLiveAACEncoder> QVLiveAACEncoder::initWithAudioStreamConfiguration(
    const std::shared_ptr<QVLiveAudioStreamingConfiguration>& configuration) {
    return std::make_shared<QVLiveAACEncoder>(configuration);
}

void QVLiveAACEncoder::encodeAudioData(const QVAudioBuffer& audioData, std::uint64_t timeStamp) {
    if (aacEncoder_) aacEncoder_->encodeAudioData(audioData, timeStamp);
}

void QVLiveAACEncoder::stopEncoder() {
    if (aacEncoder_) aacEncoder_->stopEncoder();
}

void QVLiveAACEncoder::setDelegate(std::weak_ptr<QVLiveAACEncodeDelegate> delegate) {
    aacDelegate_ = delegate;
    if (aacEncoder_) aacEncoder_->setDelegate(std::move(delegate));
}
