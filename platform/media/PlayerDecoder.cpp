// The decoding thread: video through libavcodec's frame threads, converted
// to bitmaps (frames already late are dropped before conversion); audio
// resampled to signed 16-bit for the sound device, which it opens and, at
// the end, closes after the last sample played.
#include <algorithm>
#include <cmath>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/base/Clock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/MediaError.h"
#include "platform/media/PlayerCore.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace media {

namespace {

constexpr std::size_t kDecoderPacedFrames = 3;
constexpr std::size_t kDecoderUnpacedFrames = 32;
constexpr std::size_t kDecoderScalePadding = 256;  // bytes beyond the last row swscale may touch
constexpr double kDecoderAudioAhead = 1.0;  // seconds of audio queued for the device
// Pixels all frame threads together may decode at once (each holds its own pictures).
constexpr std::int64_t kDecoderThreadPixels = 32LL * 1024 * 1024;

class Decoder {
public:
    explicit Decoder(std::shared_ptr<PlayerCore> core) : core_(std::move(core)) {}
    ~Decoder() {
        stopConverter();
        if (output_) output_->close();
        avcodec_free_context(&video_);
        avcodec_free_context(&audio_);
        av_frame_free(&frame_);
        sws_freeContext(scaler_);
        swr_free(&resampler_);
        av_channel_layout_uninit(&resamplerLayout_);
    }

    void run() {
        std::optional<base::Error> failure = open();
        if (!failure) failure = decodeAll();
        stopConverter();
        if (trackFailed_) {
            // Nothing after it can be shown: the error is told at once.
            std::lock_guard lock(core_->mutex);
            core_->frames.clear();
            core_->pcm.clear();
        }
        // What is queued for the device plays out before the end is reported.
        if (output_ && !trackFailed_) {
            std::unique_lock lock(core_->mutex);
            core_->wake.wait(lock, [&] { return core_->abort.load() || core_->pcm.empty(); });
        }
        if (output_) output_->close();
        PlayerCore& core = *core_;
        {
            std::lock_guard lock(core.mutex);
            core.decoderDone = true;
            if (!core.abort.load()) core.decoderError = std::move(failure);
        }
        core.wake.notify_all();
    }

private:
    std::optional<base::Error> open() {
        PlayerCore& core = *core_;
        std::shared_ptr<const TrackSetup> video;
        std::shared_ptr<const TrackSetup> audio;
        {
            std::lock_guard lock(core.mutex);
            video = core.setup->video;
            audio = core.setup->audio;
        }
        frame_ = av_frame_alloc();
        if (!frame_) return mediaError(MediaErrorCode::Damaged, "out of memory");
        if (video) useTrack(StreamKind::Video, video);
        if (audio) useTrack(StreamKind::Audio, audio);
        if (!video_ && !audio_)
            return mediaError(MediaErrorCode::NoDecodableStream, "no stream could be decoded");
        opened_ = true;
        return std::nullopt;
    }

    // Opens the decoder for `track` in place of the one of its kind. A track
    // that comes mid-stream and cannot be opened ends the stream, naming it.
    std::optional<base::Error> useTrack(StreamKind kind, const std::shared_ptr<const TrackSetup>& track) {
        const bool video = kind == StreamKind::Video;
        const bool midStream = opened_;
        (video ? videoTrack_ : audioTrack_) = track;
        if (!video && !core_->settings.audio) return std::nullopt;
        AVCodecContext*& context = video ? video_ : audio_;
        if (context) {
            // What the old decoder still holds is shown before the new track starts.
            avcodec_send_packet(context, nullptr);
            receive(context);
        }
        avcodec_free_context(&context);
        context = openCodec(track->parameters, track->timeBase, video);
        if (!context) {
            if (!midStream) return std::nullopt;  // at the start, whatever else decodes plays
            auto failure = mediaError(MediaErrorCode::NoDecodableStream,
                                      std::string("the ") + (video ? "video" : "audio") + " track (" +
                                          avcodec_get_name(track->parameters->codec_id) + ") cannot be decoded");
            spdlog::warn("player: {}", failure.description());
            return midStream ? std::optional(failure) : std::nullopt;
        }
        if (video) {
            videoTimeBase_ = track->timeBase;
            if (!converter_.joinable()) converter_ = std::thread([this] { runConverter(); });
        } else {
            audioTimeBase_ = track->timeBase;
            swr_free(&resampler_);  // the new track's sound may differ
            if (!output_) openOutput();
        }
        return std::nullopt;
    }

    AVCodecContext* openCodec(const AVCodecParameters* parameters, double timeBase, bool video) {
        const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
        if (!codec) return nullptr;
        AVCodecContext* context = avcodec_alloc_context3(codec);
        if (!context) return nullptr;
        if (avcodec_parameters_to_context(context, parameters) < 0) {
            avcodec_free_context(&context);
            return nullptr;
        }
        context->pkt_timebase = av_d2q(timeBase, 1 << 30);
        if (video) {
            // Each frame thread holds pictures of its own: large pictures get fewer threads.
            int threads = core_->settings.decoderThreads;
            const std::int64_t pixels = std::max<std::int64_t>(1, std::int64_t{parameters->width} * parameters->height);
            const int affordable = static_cast<int>(std::clamp<std::int64_t>(kDecoderThreadPixels / pixels, 1, 64));
            if (threads == 0 && affordable < 16) threads = affordable;
            context->thread_count = threads == 0 ? 0 : std::min(threads, affordable);
            context->thread_type = FF_THREAD_FRAME;
            context->max_pixels = PlayerCore::kMaxDecodedPixels;
        }
        int rc = avcodec_open2(context, codec, nullptr);
        if (rc < 0) {
            spdlog::warn("player: cannot open the {} decoder: {}", video ? "video" : "audio", ffmpegErrorText(rc));
            avcodec_free_context(&context);
        }
        return context;
    }

    void openOutput() {
        PlayerCore* core = core_.get();
        auto opened = AudioOutput::open([core](std::span<std::int16_t> out) { core->fillAudio(out); });
        if (!opened) {
            spdlog::warn("player: no sound, video keeps the wall clock: {}", opened.error().description());
            avcodec_free_context(&audio_);
            return;
        }
        output_ = std::move(opened).value();
        const auto& format = output_->format();
        std::lock_guard lock(core->mutex);
        core->hasAudioOutput = true;
        // Sound that starts after the pictures joins their clock once it comes in time.
        core->soundReleased = core->clock.isRunning();
        core->audioRate = format.rate;
        core->audioChannels = format.channels;
        core->audioLatency = format.dummy ? 0.0 : static_cast<double>(format.bufferFrames) / format.rate;
    }

    std::optional<base::Error> decodeAll() {
        PlayerCore& core = *core_;
        while (true) {
            QueuedPacket queued;
            {
                std::unique_lock lock(core.mutex);
                core.wake.wait(lock, [&] { return core.abort.load() || !core.packets.empty() || core.readerDone; });
                if (core.abort.load()) return std::nullopt;
                if (core.packets.empty()) break;
                queued = core.packets.front();
                core.packets.pop_front();
                core.packetBytes -= static_cast<std::size_t>(queued.packet->size);
            }
            core.wake.notify_all();
            const std::shared_ptr<const TrackSetup>& current =
                queued.kind == StreamKind::Video ? videoTrack_ : audioTrack_;
            if (queued.track && queued.track != current) {
                if (auto failure = useTrack(queued.kind, queued.track)) {
                    trackFailed_ = true;
                    av_packet_free(&queued.packet);
                    return failure;
                }
            }
            AVCodecContext* context = queued.kind == StreamKind::Video ? video_ : audio_;
            if (context) {
                int rc = avcodec_send_packet(context, queued.packet);
                if (rc < 0 && rc != AVERROR(EAGAIN)) noteDecodeError(rc);
                receive(context);
            }
            av_packet_free(&queued.packet);
        }
        // Drain what the decoders still hold.
        for (AVCodecContext* context : {video_, audio_}) {
            if (!context) continue;
            avcodec_send_packet(context, nullptr);
            receive(context);
        }
        std::optional<base::Error> failure;
        {
            std::lock_guard lock(core.mutex);
            failure = core.readerError;
        }
        if (failure) return failure;  // the reader has told it
        if (errors_ > 0 && !decodedAny_)
            failure = mediaError(MediaErrorCode::NoDecodableStream, "nothing in the stream could be decoded");
        else if (errors_ > 0)
            failure = mediaError(MediaErrorCode::Damaged, "the stream held data that could not be decoded");
        if (failure) spdlog::warn("player: {}", failure->description());
        return failure;
    }

    void noteDecodeError(int rc) {
        if (errors_++ == 0) spdlog::warn("player: undecodable data: {}", ffmpegErrorText(rc));
    }

    void receive(AVCodecContext* context) {
        while (!core_->abort.load()) {
            int rc = avcodec_receive_frame(context, frame_);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
            if (rc < 0) {
                noteDecodeError(rc);
                return;
            }
            decodedAny_ = true;
            if (context == video_)
                takeVideo();
            else
                takeAudio();
            av_frame_unref(frame_);
        }
    }

    void takeVideo() {
        PlayerCore& core = *core_;
        std::int64_t stamp = frame_->best_effort_timestamp != AV_NOPTS_VALUE ? frame_->best_effort_timestamp : frame_->pts;
        double pts = stamp == AV_NOPTS_VALUE ? lastVideoPts_ + 0.04 : static_cast<double>(stamp) * videoTimeBase_;
        double duration = frame_->pkt_duration > 0 ? static_cast<double>(frame_->pkt_duration) * videoTimeBase_
                          : video_->framerate.num > 0 ? av_q2d(av_inv_q(video_->framerate))
                                                      : 0.04;
        lastVideoPts_ = pts;
        if (frame_->width <= 0 || frame_->height <= 0) return;
        {
            std::lock_guard lock(core.mutex);
            if (pts < core.discardBefore) {
                ++core.droppedFrames;
                return;
            }
        }
        if (core.settings.paced) {
            auto shown = core.clock.now(base::Clock::now());
            if (shown && core.clock.isRunning() && pts + duration < *shown && !nothingElseToShow(false)) {
                std::lock_guard lock(core.mutex);
                ++core.droppedFrames;
                return;
            }
        }
        // Conversion runs on its own thread, so decoding goes on meanwhile.
        AVFrame* copy = av_frame_clone(frame_);
        if (!copy) return;
        std::unique_lock lock(convertMutex_);
        convertWake_.wait(lock, [&] { return core.abort.load() || pending_.size() < 2; });
        if (core.abort.load()) {
            av_frame_free(&copy);
            return;
        }
        pending_.push_back({copy, pts, duration});
        lock.unlock();
        convertWake_.notify_all();
    }

    // A late picture is still better than none: it is dropped only when
    // another one waits to be shown (or, for the converter, a newer one to
    // be converted).
    bool nothingElseToShow(bool newerPending) {
        {
            std::lock_guard lock(core_->mutex);
            if (!core_->frames.empty()) return false;
        }
        if (!newerPending) return true;
        std::lock_guard lock(convertMutex_);
        return pending_.empty();
    }

    struct PendingVideo {
        AVFrame* frame = nullptr;
        double pts = 0;
        double duration = 0;
    };

    void runConverter() {
        PlayerCore& core = *core_;
        while (true) {
            PendingVideo next;
            {
                std::unique_lock lock(convertMutex_);
                convertWake_.wait(lock, [&] { return !pending_.empty() || convertDone_; });
                if (pending_.empty()) return;
                next = pending_.front();
                pending_.pop_front();
            }
            convertWake_.notify_all();
            if (!core.abort.load()) present(next);
            av_frame_free(&next.frame);
        }
    }

    void present(const PendingVideo& video) {
        PlayerCore& core = *core_;
        if (core.settings.paced) {
            auto shown = core.clock.now(base::Clock::now());
            if (shown && core.clock.isRunning() && video.pts + video.duration < *shown && !nothingElseToShow(true)) {
                std::lock_guard lock(core.mutex);
                ++core.droppedFrames;
                return;
            }
        }
        // Every pixel is written by the conversion: nothing to clear first.
        auto [width, height] = shownSize(video.frame->width, video.frame->height);
        auto bitmap = std::make_shared<gfx::Bitmap>(gfx::Bitmap::forOverwrite(width, height, kDecoderScalePadding));
        if (bitmap->isEmpty() || !convert(*bitmap, video.frame)) return;
        bitmap->markDirty();
        std::size_t capacity = core.settings.paced ? kDecoderPacedFrames : kDecoderUnpacedFrames;
        std::unique_lock lock(core.mutex);
        core.wake.wait(lock, [&] { return core.abort.load() || core.frames.size() < capacity; });
        if (core.abort.load()) return;
        if (video.pts < core.discardBefore) {
            ++core.droppedFrames;
            return;
        }
        bool wasEmpty = core.frames.empty();
        core.frames.push_back({video.pts, video.duration, std::move(bitmap)});
        pictureQueued_.store(true);
        lock.unlock();
        if (wasEmpty && core.framesReady) core.framesReady();
    }

    void stopConverter() {
        if (!converter_.joinable()) return;
        {
            std::lock_guard lock(convertMutex_);
            convertDone_ = true;
        }
        convertWake_.notify_all();
        converter_.join();
        for (auto& left : pending_) av_frame_free(&left.frame);
        pending_.clear();
    }

    // A picture's size once converted: larger ones are scaled down, the aspect kept.
    static std::pair<int, int> shownSize(int width, int height) {
        const std::int64_t pixels = std::int64_t{width} * height;
        if (pixels <= PlayerCore::kMaxShownPixels) return {width, height};
        const double scale = std::sqrt(static_cast<double>(PlayerCore::kMaxShownPixels) / static_cast<double>(pixels));
        return {std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
    }

    // YUV to the bitmap's BGRA, in slices on a few threads for large frames.
    // `bitmap` has kDecoderScalePadding bytes of room past its last row.
    bool convert(gfx::Bitmap& bitmap, const AVFrame* source) {
        if (!scaler_ || scalerWidth_ != source->width || scalerHeight_ != source->height ||
            scalerFormat_ != source->format || scalerTargetWidth_ != bitmap.width() ||
            scalerTargetHeight_ != bitmap.height()) {
            sws_freeContext(scaler_);
            scaler_ = sws_alloc_context();
            if (!scaler_) return false;
            int threads = source->width * source->height >= 640 * 480 ? 4 : 1;
            av_opt_set_int(scaler_, "srcw", source->width, 0);
            av_opt_set_int(scaler_, "srch", source->height, 0);
            av_opt_set_int(scaler_, "src_format", source->format, 0);
            const bool scaled = bitmap.width() != source->width || bitmap.height() != source->height;
            av_opt_set_int(scaler_, "dstw", bitmap.width(), 0);
            av_opt_set_int(scaler_, "dsth", bitmap.height(), 0);
            av_opt_set_int(scaler_, "dst_format", AV_PIX_FMT_BGRA, 0);
            av_opt_set_int(scaler_, "sws_flags", scaled ? SWS_FAST_BILINEAR : SWS_POINT, 0);
            av_opt_set_int(scaler_, "threads", threads, 0);
            if (sws_init_context(scaler_, nullptr, nullptr) < 0) {
                sws_freeContext(scaler_);
                scaler_ = nullptr;
                return false;
            }
            scalerWidth_ = source->width;
            scalerHeight_ = source->height;
            scalerFormat_ = source->format;
            scalerTargetWidth_ = bitmap.width();
            scalerTargetHeight_ = bitmap.height();
        }
        // swscale's vector code may write past the end of the last row when
        // the width is not a multiple of its block: the bitmap has room for
        // that past its last row (forOverwrite), so it scales straight in.
        AVFrame* target = av_frame_alloc();
        if (!target) return false;
        target->format = AV_PIX_FMT_BGRA;
        target->width = bitmap.width();
        target->height = bitmap.height();
        target->data[0] = bitmap.mutableData();
        target->linesize[0] = bitmap.stride();
        // The buffer reference frees nothing: the bitmap owns the pixels.
        const std::size_t imageBytes = static_cast<std::size_t>(bitmap.stride()) * bitmap.height();
        target->buf[0] = av_buffer_create(bitmap.mutableData(), imageBytes + kDecoderScalePadding,
                                          [](void*, std::uint8_t*) {}, nullptr, 0);
        int rc = target->buf[0] ? sws_scale_frame(scaler_, target, source) : AVERROR(ENOMEM);
        av_frame_free(&target);
        if (rc < 0) {
            noteDecodeError(rc);
            return false;
        }
        return true;
    }

    void takeAudio() {
        PlayerCore& core = *core_;
        if (!output_) return;
        const int channels = output_->format().channels;
        const int rate = output_->format().rate;
        // A sender that switched sources may send sound of another rate or layout.
        if (resampler_ && (frame_->sample_rate != resamplerRate_ || frame_->format != resamplerFormat_ ||
                           av_channel_layout_compare(&frame_->ch_layout, &resamplerLayout_) != 0))
            swr_free(&resampler_);
        if (!resampler_) {
            av_channel_layout_uninit(&resamplerLayout_);
            if (av_channel_layout_copy(&resamplerLayout_, &frame_->ch_layout) < 0) return;
            resamplerRate_ = frame_->sample_rate;
            resamplerFormat_ = frame_->format;
            AVChannelLayout outLayout;
            av_channel_layout_default(&outLayout, channels);
            int rc = swr_alloc_set_opts2(&resampler_, &outLayout, AV_SAMPLE_FMT_S16, rate, &frame_->ch_layout,
                                         static_cast<AVSampleFormat>(frame_->format), frame_->sample_rate, 0, nullptr);
            av_channel_layout_uninit(&outLayout);
            if (rc < 0 || swr_init(resampler_) < 0) {
                swr_free(&resampler_);
                noteDecodeError(rc < 0 ? rc : AVERROR(EINVAL));
                return;
            }
        }
        std::int64_t stamp = frame_->best_effort_timestamp != AV_NOPTS_VALUE ? frame_->best_effort_timestamp : frame_->pts;
        double pts = stamp == AV_NOPTS_VALUE ? nextAudioPts_ : static_cast<double>(stamp) * audioTimeBase_;
        int capacity = swr_get_out_samples(resampler_, frame_->nb_samples);
        if (capacity <= 0) return;
        PcmChunk chunk;
        chunk.pts = pts;
        chunk.samples.resize(static_cast<std::size_t>(capacity) * static_cast<std::size_t>(channels));
        std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(chunk.samples.data())};
        int got = swr_convert(resampler_, out, capacity, const_cast<const std::uint8_t**>(frame_->extended_data),
                              frame_->nb_samples);
        if (got <= 0) return;
        chunk.samples.resize(static_cast<std::size_t>(got) * static_cast<std::size_t>(channels));
        nextAudioPts_ = pts + static_cast<double>(got) / rate;
        std::unique_lock lock(core.mutex);
        if (pts < core.discardBefore) return;
        auto queuedSeconds = [&] {
            std::size_t samples = 0;
            for (const auto& c : core.pcm) samples += c.samples.size() - c.offset;
            return static_cast<double>(samples / static_cast<std::size_t>(channels)) / rate;
        };
        if (video_ && !pictureQueued_.load()) {
            // The device takes nothing before the first picture shows, and a
            // decoder on several threads (or reordering pictures) holds a few
            // before the first comes out: at a low frame rate that is more
            // than a full queue of sound. Waiting here would hold the pictures
            // back behind their own sound for good; the oldest sound goes.
            core.pcm.push_back(std::move(chunk));
            while (core.pcm.size() > 1 && queuedSeconds() > kDecoderAudioAhead) core.pcm.pop_front();
            return;
        }
        core.wake.wait(lock, [&] { return core.abort.load() || queuedSeconds() < kDecoderAudioAhead; });
        if (core.abort.load() || pts < core.discardBefore) return;
        core.pcm.push_back(std::move(chunk));
    }

    std::shared_ptr<PlayerCore> core_;
    // Set once the first picture is queued (converter thread), read by the decoder.
    std::atomic<bool> pictureQueued_{false};
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    std::shared_ptr<const TrackSetup> videoTrack_;
    std::shared_ptr<const TrackSetup> audioTrack_;
    double videoTimeBase_ = 0;
    double audioTimeBase_ = 0;
    AVFrame* frame_ = nullptr;
    SwsContext* scaler_ = nullptr;
    int scalerWidth_ = 0;
    int scalerHeight_ = 0;
    int scalerFormat_ = -1;
    int scalerTargetWidth_ = 0;
    int scalerTargetHeight_ = 0;
    SwrContext* resampler_ = nullptr;
    AVChannelLayout resamplerLayout_{};  // what resampler_ was made for
    int resamplerRate_ = 0;
    int resamplerFormat_ = -1;
    std::unique_ptr<AudioOutput> output_;
    std::thread converter_;
    std::mutex convertMutex_;
    std::condition_variable convertWake_;
    std::deque<PendingVideo> pending_;
    bool convertDone_ = false;
    double lastVideoPts_ = 0;
    double nextAudioPts_ = 0;
    int errors_ = 0;
    bool decodedAny_ = false;
    bool opened_ = false;       // the tracks there at the start are open
    bool trackFailed_ = false;  // a track taken up mid-stream could not be opened
};

}  // namespace

void runPlayerDecoder(std::shared_ptr<PlayerCore> core) {
    Decoder(std::move(core)).run();
}

} // namespace media
