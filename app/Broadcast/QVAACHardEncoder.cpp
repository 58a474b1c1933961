#include "app/Broadcast/QVAACHardEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <spdlog/spdlog.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
}

#include "app/Broadcast/QVLiveAudioStreamingConfiguration.h"
#include "app/Broadcast/QVLiveFrame.h"
#include "platform/base/Data.h"

QVAACHardEncoder::QVAACHardEncoder(std::shared_ptr<QVLiveAudioStreamingConfiguration> configuration)
    : configuration_(configuration ? std::move(configuration) : QVLiveAudioStreamingConfiguration::defaultConfiguration()) {}

QVAACHardEncoder::~QVAACHardEncoder() {
    if (fifo_) av_audio_fifo_free(fifo_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&converter_);
}

bool QVAACHardEncoder::createAudioConvert() {
    if (converter_) return true;
    const AVCodec* codec = avcodec_find_encoder_by_name("aac");
    if (!codec) return false;
    const int rate = static_cast<int>(configuration_->audioSampleRate);
    const int channels = static_cast<int>(configuration_->numberOfChannels);
    if (rate <= 0 || channels <= 0 || channels > 8) return false;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    context->sample_rate = rate;
    av_channel_layout_default(&context->ch_layout, channels);
    context->bit_rate = kBitRate;
    context->profile = FF_PROFILE_AAC_LOW;
    context->time_base = AVRational{1, rate};
    context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return false;
    }
    const auto& asc = configuration_->asc();
    // FFmpeg may append a sync extension; the object type, rate and channels lead.
    if (context->extradata_size < 2 || context->extradata[0] != asc[0] || context->extradata[1] != asc[1])
        spdlog::warn("AAC encoder: its AudioSpecificConfig differs from the configuration's");
    converter_ = context;
    fifo_ = av_audio_fifo_alloc(AV_SAMPLE_FMT_S16, channels, 4096);
    frame_ = av_frame_alloc();
    frame_->format = AV_SAMPLE_FMT_FLTP;
    frame_->sample_rate = rate;
    av_channel_layout_copy(&frame_->ch_layout, &context->ch_layout);
    frame_->nb_samples = context->frame_size > 0 ? context->frame_size : 1024;
    av_frame_get_buffer(frame_, 0);
    packet_ = av_packet_alloc();
    chunk_.resize(static_cast<std::size_t>(frame_->nb_samples * channels));
    return fifo_ && frame_ && packet_;
}

void QVAACHardEncoder::encodeAudioData(const QVAudioBuffer& audioData, std::uint64_t timeStamp) {
    if (!createAudioConvert()) return;
    const int channels = converter_->ch_layout.nb_channels;
    if (!audioData.data || static_cast<int>(audioData.numberOfChannels) != channels) return;
    const auto count = static_cast<int>(audioData.dataByteSize / (2u * static_cast<unsigned>(channels)));
    if (count <= 0) return;
    const double rate = converter_->sample_rate;
    // The buffer arrived with its last sample; its first came count samples earlier.
    const double firstSampleMs = static_cast<double>(timeStamp) - count * 1000.0 / rate;
    const double expectedMs = anchorTimeMs_ + static_cast<double>(samplesQueued_ - anchorSample_) * 1000.0 / rate;
    if (!hasAnchor_ || std::fabs(expectedMs - firstSampleMs) > kAnchorToleranceMs) {
        hasAnchor_ = true;
        anchorTimeMs_ = firstSampleMs;
        anchorSample_ = samplesQueued_;
    }
    void* planes[1] = {const_cast<void*>(audioData.data)};
    if (av_audio_fifo_write(fifo_, planes, count) < count) {
        report(nullptr, base::Error(kErrorDomain, 0, "audio convert failed"));
        return;
    }
    samplesQueued_ += count;
    encodeQueuedFrames();
}

void QVAACHardEncoder::encodeQueuedFrames() {
    const int channels = converter_->ch_layout.nb_channels;
    const int frameSize = frame_->nb_samples;
    const double rate = converter_->sample_rate;
    while (av_audio_fifo_size(fifo_) >= frameSize) {
        void* planes[1] = {chunk_.data()};
        av_audio_fifo_read(fifo_, planes, frameSize);
        if (av_frame_make_writable(frame_) < 0) return;
        for (int c = 0; c < channels; ++c) {
            auto* out = reinterpret_cast<float*>(frame_->data[c]);
            for (int i = 0; i < frameSize; ++i) out[i] = chunk_[static_cast<std::size_t>(i * channels + c)] / 32768.0f;
        }
        frame_->pts = samplesEncoded_;
        samplesEncoded_ += frameSize;
        if (avcodec_send_frame(converter_, frame_) < 0) {
            report(nullptr, base::Error(kErrorDomain, 0, "audio convert failed"));
            continue;
        }
        while (avcodec_receive_packet(converter_, packet_) == 0) {
            // The packet's position already counts the encoder's priming delay.
            const double ms = anchorTimeMs_ + static_cast<double>(packet_->pts - anchorSample_) * 1000.0 / rate;
            // A new anchor may lie behind frames already sent (a late burst of
            // buffers moved it forward first); a time sent twice or backwards
            // breaks the stream, so each frame comes at least 1 ms later.
            const auto timestamp = static_cast<std::uint64_t>(
                std::max<std::int64_t>(std::llround(std::max(0.0, ms)), lastTimestamp_ + 1));
            lastTimestamp_ = static_cast<std::int64_t>(timestamp);
            auto frame = QVLiveFrame::initWithDataTimestampFrameType(
                base::Data::make(std::span<const std::uint8_t>(packet_->data, static_cast<std::size_t>(packet_->size))),
                timestamp, QVLiveFrame::kAudioFrame);
            const auto& asc = configuration_->asc();
            frame->exData1 = base::Data::make(std::span<const std::uint8_t>(asc.data(), asc.size()));
            av_packet_unref(packet_);
            report(frame, std::nullopt);
        }
    }
}

void QVAACHardEncoder::report(const std::shared_ptr<QVLiveFrame>& frame, const std::optional<base::Error>& error) {
    if (auto target = delegate()) target->didAudioEncoder(frame, error);
}
