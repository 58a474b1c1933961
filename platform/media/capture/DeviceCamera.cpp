#include "platform/media/capture/DeviceCamera.h"

#include <algorithm>

#include <pthread.h>
#include <spdlog/spdlog.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "platform/media/MediaError.h"
#include "platform/media/capture/CaptureDeviceInput.h"

namespace media {

base::Result<std::shared_ptr<DeviceCamera>> DeviceCamera::open(const std::string& name, int width, int height,
                                                               int frameRate) {
    auto camera = std::make_shared<DeviceCamera>(Key{}, name, width, height, frameRate);
    auto opened = camera->openInput();
    if (!opened) return opened.error();
    return camera;
}

DeviceCamera::DeviceCamera(Key, std::string name, int width, int height, int frameRate)
    : name_(std::move(name)), width_(width), height_(height), frameRate_(std::max(1, frameRate)) {}

DeviceCamera::~DeviceCamera() {
    stop();
    sws_freeContext(scaler_);
}

base::Result<void> DeviceCamera::openInput() {
    std::vector<std::pair<std::string, std::string>> options;
    auto address = parseCaptureDeviceName(name_);
    if (address && address->format == "video4linux2") options.emplace_back("framerate", std::to_string(frameRate_.load()));
    auto input = CaptureDeviceInput::open(name_, CaptureDeviceInput::Kind::Video, options);
    if (!input) return input.error();
    input_ = std::move(input).value();
    return {};
}

void DeviceCamera::start() {
    if (running_.exchange(true)) return;
    if (!input_) {
        // Closed by an earlier stop: devices are opened afresh.
        if (auto opened = openInput(); !opened) {
            spdlog::warn("camera: {}", opened.error().description());
            running_ = false;
            return;
        }
    }
    thread_ = std::thread([this] { run(); });
}

void DeviceCamera::stop() {
    running_ = false;
    if (input_) input_->interrupt();
    if (thread_.joinable()) thread_.join();
    input_.reset();
}

void DeviceCamera::run() {
    pthread_setname_np(pthread_self(), "camera");
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVFormatContext* format = input_->format();
    AVCodecContext* decoder = input_->decoder();
    while (running_) {
        const int rc = av_read_frame(format, packet);
        if (rc < 0) {
            if (running_ && rc != AVERROR_EXIT) spdlog::warn("camera: {} ended: {}", name_, ffmpegErrorText(rc));
            break;
        }
        if (packet->stream_index == input_->streamIndex() && avcodec_send_packet(decoder, packet) >= 0) {
            while (avcodec_receive_frame(decoder, frame) == 0) {
                if (!paused_ && handler_) deliver(*frame);
                av_frame_unref(frame);
            }
        }
        av_packet_unref(packet);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
}

// Crops the middle of the picture to the wanted aspect (as the phone's capture
// presets do) and scales it into a new bitmap.
void DeviceCamera::deliver(const AVFrame& frame) {
    const auto* description = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    if (!description || frame.width <= 0 || frame.height <= 0) return;
    int cropWidth = frame.width, cropHeight = frame.height;
    if (static_cast<long long>(frame.width) * height_ > static_cast<long long>(frame.height) * width_)
        cropWidth = static_cast<int>(static_cast<long long>(frame.height) * width_ / height_);
    else
        cropHeight = static_cast<int>(static_cast<long long>(frame.width) * height_ / width_);
    // Offsets on whole chroma samples, so every plane moves alike.
    const int alignX = 1 << description->log2_chroma_w, alignY = 1 << description->log2_chroma_h;
    const int left = (frame.width - cropWidth) / 2 / alignX * alignX;
    const int top = (frame.height - cropHeight) / 2 / alignY * alignY;
    const std::uint8_t* planes[4] = {};
    for (int c = 0; c < description->nb_components; ++c) {
        const auto& component = description->comp[c];
        if (planes[component.plane]) continue;
        const bool subsampled = (c == 1 || c == 2) && !(description->flags & AV_PIX_FMT_FLAG_RGB);
        const int x = subsampled ? left >> description->log2_chroma_w : left;
        const int y = subsampled ? top >> description->log2_chroma_h : top;
        planes[component.plane] = frame.data[component.plane] +
                                  static_cast<std::ptrdiff_t>(y) * frame.linesize[component.plane] +
                                  static_cast<std::ptrdiff_t>(x) * component.step;
    }
    scaler_ = sws_getCachedContext(scaler_, cropWidth, cropHeight, static_cast<AVPixelFormat>(frame.format), width_,
                                   height_, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) return;
    auto bitmap = std::make_shared<gfx::Bitmap>(width_, height_);
    // swscale's vector code may write a little past the last row.
    const auto size = static_cast<std::size_t>(bitmap->stride()) * static_cast<std::size_t>(height_);
    staging_.resize(size + 256);
    std::uint8_t* target[4] = {staging_.data(), nullptr, nullptr, nullptr};
    int targetStrides[4] = {bitmap->stride(), 0, 0, 0};
    sws_scale(scaler_, planes, frame.linesize, 0, cropHeight, target, targetStrides);
    std::copy_n(staging_.data(), size, bitmap->mutableData());
    bitmap->markDirty();
    handler_(std::move(bitmap));
}

}  // namespace media
