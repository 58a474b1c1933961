#include "app/Broadcast/QVH264HardEncoder.h"

#include <algorithm>

#include <spdlog/spdlog.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "app/Broadcast/QVLiveFrame.h"
#include "app/Broadcast/QVLiveVideoStreamingConfiguration.h"
#include "platform/base/AppEvent.h"
#include "platform/base/Data.h"
#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Bitmap.h"

namespace {

// NAL units of an Annex B byte stream (start codes of three or four bytes).
template <class Visit>
void h264EachNalUnit(const std::uint8_t* bytes, std::size_t size, Visit visit) {
    std::size_t at = 0;
    auto startCodeAt = [&](std::size_t i) { return i + 3 <= size && bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 1; };
    while (at < size && !startCodeAt(at)) ++at;
    while (at < size) {
        const std::size_t begin = at + 3;
        std::size_t end = begin;
        while (end < size && !startCodeAt(end)) ++end;
        std::size_t last = end;
        if (end < size && last > begin && bytes[last - 1] == 0) --last;  // the fourth byte of the next start code
        if (last > begin) visit(bytes + begin, last - begin);
        at = end;
    }
}

} // namespace

QVH264HardEncoder::QVH264HardEncoder(Key, const std::shared_ptr<QVLiveVideoStreamingConfiguration>& configuration)
    : configuration_(configuration ? configuration : QVLiveVideoStreamingConfiguration::defaultConfiguration()) {
    setupCompressionSession();
}

QVH264HardEncoder::~QVH264HardEncoder() {
    std::lock_guard lock(mutex_);
    closeSession(nullptr);
}

std::shared_ptr<QVH264HardEncoder> QVH264HardEncoder::initWithVideoStreamConfiguration(
    const std::shared_ptr<QVLiveVideoStreamingConfiguration>& configuration) {
    auto encoder = std::make_shared<QVH264HardEncoder>(Key{}, configuration);
    std::weak_ptr<QVH264HardEncoder> weak = encoder;
    auto& center = base::NotificationCenter::defaultCenter();
    encoder->resignObserver_ = center.addObserver(base::ApplicationWillResignActiveNotification, nullptr,
                                                  [weak](const base::Notification&) {
                                                      if (auto self = weak.lock()) self->willEnterBackground();
                                                  });
    encoder->activeObserver_ = center.addObserver(base::ApplicationDidBecomeActiveNotification, nullptr,
                                                  [weak](const base::Notification&) {
                                                      if (auto self = weak.lock()) self->willEnterForeground();
                                                  });
    return encoder;
}

std::string QVH264HardEncoder::settingsDescription() {
    return std::string("libx264 ") + kPreset + ", Main, CABAC, no B-frames, one slice, no scene cuts, no look-ahead";
}

void QVH264HardEncoder::setupCompressionSession() {
    closeSession(nullptr);
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        spdlog::error("H.264 encoder: libx264 is missing");
        return;
    }
    const auto& config = *configuration_;
    const gfx::Size size = config.videoSize();
    const int rate = static_cast<int>(std::max<std::uint64_t>(1, config.videoFrameRate));
    context_ = avcodec_alloc_context3(codec);
    context_->width = static_cast<int>(size.width);
    context_->height = static_cast<int>(size.height);
    context_->pix_fmt = AV_PIX_FMT_YUV420P;
    // Told the real frame rate: presentation steps of 1/rate seconds.
    context_->time_base = AVRational{1, rate};
    context_->framerate = AVRational{rate, 1};
    context_->profile = FF_PROFILE_H264_MAIN;
    context_->max_b_frames = 0;
    context_->gop_size = static_cast<int>(config.videoMaxKeyframeInterval);
    context_->keyint_min = static_cast<int>(config.videoMaxKeyframeInterval);
    context_->bit_rate = static_cast<std::int64_t>(config.videoBitRate);
    // The data-rate limit: bit rate x 1.5 / 8 bytes in any one second.
    context_->rc_max_rate = static_cast<std::int64_t>(config.videoBitRate * 3 / 2);
    context_->rc_buffer_size = static_cast<int>(config.videoBitRate * 3 / 2);
    context_->thread_count = 1;
    context_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(context_->priv_data, "preset", kPreset, 0);
    av_opt_set(context_->priv_data, "tune", "zerolatency", 0);  // no frame held back
    av_opt_set(context_->priv_data, "forced-idr", "1", 0);
    av_opt_set(context_->priv_data, "x264-params",
               "scenecut=0:rc-lookahead=0:sync-lookahead=0:slices=1:aud=0:cabac=1:repeat-headers=0", 0);
    if (avcodec_open2(context_, codec, nullptr) < 0) {
        spdlog::error("H.264 encoder: the encoder did not open");
        avcodec_free_context(&context_);
        return;
    }
    frame_ = av_frame_alloc();
    frame_->format = AV_PIX_FMT_YUV420P;
    frame_->width = context_->width;
    frame_->height = context_->height;
    av_frame_get_buffer(frame_, 0);
    packet_ = av_packet_alloc();
    nextPts_ = 0;
    pending_.clear();
    // The parameter sets, once: later sessions keep the first ones.
    if (!sps_ || !pps_) {
        h264EachNalUnit(context_->extradata, static_cast<std::size_t>(context_->extradata_size),
                        [&](const std::uint8_t* nal, std::size_t length) {
                            const int type = nal[0] & 0x1F;
                            if (type == 7 && !sps_) sps_ = base::Data::make(std::span<const std::uint8_t>(nal, length));
                            if (type == 8 && !pps_) pps_ = base::Data::make(std::span<const std::uint8_t>(nal, length));
                        });
    }
}

void QVH264HardEncoder::closeSession(Outputs* out) {
    Outputs dropped;
    if (context_) drain(true, out ? *out : dropped);
    sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&context_);
}

void QVH264HardEncoder::encodeImageBuffer(const std::shared_ptr<const gfx::Bitmap>& imageBuffer, const void*,
                                          std::uint64_t timeStamp) {
    Outputs out;
    {
        std::lock_guard lock(mutex_);
        if (isBackGround_ || !imageBuffer || imageBuffer->isEmpty()) return;
        ++frameCount_;
        if (!context_) return;
        const bool scheduled = configuration_->videoMaxKeyframeInterval &&
                               frameCount_ % static_cast<std::int64_t>(configuration_->videoMaxKeyframeInterval) == 0;
        scaler_ = sws_getCachedContext(scaler_, imageBuffer->width(), imageBuffer->height(), AV_PIX_FMT_BGRA,
                                       context_->width, context_->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                       nullptr, nullptr);
        if (!scaler_ || av_frame_make_writable(frame_) < 0) return;
        const std::uint8_t* source[1] = {imageBuffer->data()};
        const int sourceStride[1] = {imageBuffer->stride()};
        sws_scale(scaler_, source, sourceStride, 0, imageBuffer->height(), frame_->data, frame_->linesize);
        frame_->pts = nextPts_++;
        const bool forceKey = keyFrameRequested_.exchange(false) || scheduled;
        frame_->pict_type = forceKey ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        if (forceKey) forcedKeyFrames_.push_back(frameCount_);
        pending_.emplace_back(frame_->pts, timeStamp);
        if (avcodec_send_frame(context_, frame_) < 0)
            out.emplace_back(nullptr, base::Error(kEncodeErrorDomain, 0, "encoding failed"));
        drain(false, out);
    }
    hand(out);
}

void QVH264HardEncoder::hand(const Outputs& out) const {
    auto target = delegate();
    if (!target) return;
    for (const auto& [frame, error] : out) target->didVideoEncoder(frame, error);
}

void QVH264HardEncoder::drain(bool flush, Outputs& out) {
    if (!context_) return;
    if (flush) avcodec_send_frame(context_, nullptr);
    while (true) {
        const int status = avcodec_receive_packet(context_, packet_);
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return;
        if (status < 0) {
            out.emplace_back(nullptr, base::Error(kEncodeErrorDomain, 0, "encoding failed"));
            return;
        }
        std::uint64_t timestamp = 0;
        while (!pending_.empty() && pending_.front().first <= packet_->pts) {
            timestamp = pending_.front().second;
            pending_.pop_front();
        }
        collect(*packet_, timestamp, out);
        av_packet_unref(packet_);
    }
}

void QVH264HardEncoder::collect(const AVPacket& packet, std::uint64_t timestamp, Outputs& out) const {
    const bool key = packet.flags & AV_PKT_FLAG_KEY;
    // Only slices: parameter sets travel as the frames' extra data, and a
    // tag of its own for an SEI or a delimiter would upset decoders.
    h264EachNalUnit(packet.data, static_cast<std::size_t>(packet.size), [&](const std::uint8_t* nal, std::size_t length) {
        const int type = nal[0] & 0x1F;
        if (type != 1 && type != 5) return;
        auto frame = QVLiveFrame::initWithDataTimestampFrameType(base::Data::make(std::span<const std::uint8_t>(nal, length)),
                                                                 timestamp,
                                                                 key ? QVLiveFrame::kVideoKeyFrame : QVLiveFrame::kVideoFrame);
        frame->exData1 = sps_;
        frame->exData2 = pps_;
        out.emplace_back(std::move(frame), std::nullopt);
    });
}

void QVH264HardEncoder::stopEncoder() {
    Outputs out;
    {
        std::lock_guard lock(mutex_);
        drain(false, out);
    }
    hand(out);
}

void QVH264HardEncoder::willEnterBackground() {
    std::lock_guard lock(mutex_);
    isBackGround_ = true;
}

void QVH264HardEncoder::willEnterForeground() {
    Outputs out;
    {
        std::lock_guard lock(mutex_);
        closeSession(&out);
        setupCompressionSession();
        isBackGround_ = false;
    }
    hand(out);
}

std::int64_t QVH264HardEncoder::frameCount() const {
    std::lock_guard lock(mutex_);
    return frameCount_;
}

std::vector<std::int64_t> QVH264HardEncoder::forcedKeyFrames() const {
    std::lock_guard lock(mutex_);
    return forcedKeyFrames_;
}

bool QVH264HardEncoder::isBackGround() const {
    std::lock_guard lock(mutex_);
    return isBackGround_;
}

bool QVH264HardEncoder::hasSession() const {
    std::lock_guard lock(mutex_);
    return context_ != nullptr;
}
