#include "platform/media/capture/DeviceMicrophone.h"

#include <algorithm>

#include <pthread.h>
#include <spdlog/spdlog.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include "platform/media/MediaError.h"
#include "platform/media/capture/CaptureDeviceInput.h"

namespace media {

base::Result<std::shared_ptr<DeviceMicrophone>> DeviceMicrophone::open(const std::string& name, int sampleRate,
                                                                       int channels, int framesPerBuffer) {
    auto microphone = std::make_shared<DeviceMicrophone>(Key{}, name, sampleRate, channels, framesPerBuffer);
    auto opened = microphone->openInput();
    if (!opened) return opened.error();
    return microphone;
}

DeviceMicrophone::DeviceMicrophone(Key, std::string name, int sampleRate, int channels, int framesPerBuffer)
    : name_(std::move(name)),
      sampleRate_(std::max(1, sampleRate)),
      channels_(std::clamp(channels, 1, 2)),
      framesPerBuffer_(std::max(1, framesPerBuffer)) {}

DeviceMicrophone::~DeviceMicrophone() {
    stop();
    swr_free(&resampler_);
}

base::Result<void> DeviceMicrophone::openInput() {
    std::vector<std::pair<std::string, std::string>> options;
    auto address = parseCaptureDeviceName(name_);
    if (address && (address->format == "alsa" || address->format == "pulse")) {
        // Ask the device for our format; the resampler covers what it refuses.
        options.emplace_back("sample_rate", std::to_string(sampleRate_));
        options.emplace_back("channels", std::to_string(channels_));
    }
    auto input = CaptureDeviceInput::open(name_, CaptureDeviceInput::Kind::Audio, options);
    if (!input) return input.error();
    input_ = std::move(input).value();
    return {};
}

void DeviceMicrophone::start() {
    if (running_.exchange(true)) return;
    if (!input_) {
        if (auto opened = openInput(); !opened) {
            spdlog::warn("microphone: {}", opened.error().description());
            running_ = false;
            return;
        }
    }
    thread_ = std::thread([this] { run(); });
}

void DeviceMicrophone::stop() {
    running_ = false;
    if (input_) input_->interrupt();
    if (thread_.joinable()) thread_.join();
    input_.reset();
    swr_free(&resampler_);
    pending_.clear();
}

void DeviceMicrophone::run() {
    pthread_setname_np(pthread_self(), "microphone");
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVFormatContext* format = input_->format();
    AVCodecContext* decoder = input_->decoder();
    broken_ = false;
    while (running_ && !broken_) {
        const int rc = av_read_frame(format, packet);
        if (rc < 0) {
            if (running_ && rc != AVERROR_EXIT) spdlog::warn("microphone: {} ended: {}", name_, ffmpegErrorText(rc));
            break;
        }
        if (packet->stream_index == input_->streamIndex() && avcodec_send_packet(decoder, packet) >= 0) {
            while (avcodec_receive_frame(decoder, frame) == 0) {
                convert(frame);
                av_frame_unref(frame);
            }
        }
        av_packet_unref(packet);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
}

void DeviceMicrophone::convert(const AVFrame* frame) {
    if (!resampler_) {
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, channels_);
        AVChannelLayout inLayout;
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0)
            av_channel_layout_default(&inLayout, std::max(1, frame->ch_layout.nb_channels));
        else
            av_channel_layout_copy(&inLayout, &frame->ch_layout);
        const int rc = swr_alloc_set_opts2(&resampler_, &outLayout, AV_SAMPLE_FMT_S16, sampleRate_, &inLayout,
                                           static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&inLayout);
        av_channel_layout_uninit(&outLayout);
        if (rc < 0 || swr_init(resampler_) < 0) {
            spdlog::warn("microphone: cannot convert the sound of {}", name_);
            swr_free(&resampler_);
            broken_ = true;
            return;
        }
    }
    const int capacity = swr_get_out_samples(resampler_, frame->nb_samples);
    if (capacity <= 0) return;
    const auto before = pending_.size();
    pending_.resize(before + static_cast<std::size_t>(capacity) * static_cast<std::size_t>(channels_));
    std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(pending_.data() + before)};
    const int converted = swr_convert(resampler_, out, capacity, const_cast<const std::uint8_t**>(frame->extended_data),
                                      frame->nb_samples);
    pending_.resize(before + static_cast<std::size_t>(std::max(0, converted)) * static_cast<std::size_t>(channels_));
    const auto bufferSamples = static_cast<std::size_t>(framesPerBuffer_) * static_cast<std::size_t>(channels_);
    std::size_t offset = 0;
    while (pending_.size() - offset >= bufferSamples) {
        if (handler_) handler_(pending_.data() + offset, framesPerBuffer_, channels_);
        offset += bufferSamples;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace media
