// The reading thread: opens the input with an interrupt callback (stop and
// the read time-out end any blocking call), picks the streams and queues
// packets; on a live stream it skips to the newest key frame when too much
// is buffered.
#include <algorithm>
#include <cmath>
#include <set>
#include <thread>

#include <spdlog/spdlog.h>

#include "platform/base/CheckedMath.h"
#include "platform/base/Clock.h"
#include "platform/media/FfmpegLog.h"
#include "platform/media/FlvFraming.h"
#include "platform/media/MediaError.h"
#include "platform/media/PlayerCore.h"
#include "platform/media/PlayerThreadCensus.h"
#include "platform/media/PlayerThreads.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace media {

void runPlayerDecoder(std::shared_ptr<PlayerCore> core);

namespace {

// Packets a file may queue ahead; a live stream is read as it comes.
constexpr std::size_t kReaderFileQueuePackets = 240;
// A live stream that piles up more than this (paused, stalled screen) is cut back.
constexpr std::size_t kReaderLiveQueueBytes = 32u << 20;

// The host part of a URL, for logs (a stream URL's query may hold a token).
std::string readerUrlForLog(const std::string& url) {
    auto query = url.find('?');
    return query == std::string::npos ? url : url.substr(0, query) + "?…";
}

// `dataArrived`: bytes came in during the failed call (noise is no silence).
base::Error readerFailure(PlayerCore& core, int code, MediaErrorCode otherwise, std::string_view what,
                          bool dataArrived = false) {
    // The time-out's interrupt may surface only on a later call, under a fresh
    // deadline: FFmpeg keeps the error it was interrupted with.
    const bool timedOut = core.deadlinePassed() || (code == AVERROR_EXIT && !core.abort.load());
    if (timedOut && dataArrived)
        return mediaError(otherwise == MediaErrorCode::Damaged ? MediaErrorCode::Damaged : MediaErrorCode::NotMedia,
                          std::string(what) + ": only unreadable data arrived within the read time-out");
    if (timedOut)
        return mediaError(MediaErrorCode::TimedOut, std::string(what) + ": nothing arrived within the read time-out");
    // Unreadable bytes at the start mean no media at all; later, a damaged stream.
    if (code == AVERROR_INVALIDDATA)
        return mediaError(otherwise == MediaErrorCode::Damaged ? MediaErrorCode::Damaged : MediaErrorCode::NotMedia,
                          std::string(what) + ": unreadable data");
    return mediaError(otherwise, std::string(what) + ": " + ffmpegErrorText(code));
}

struct ReaderStream {
    int index = -1;
    double timeBase = 0;
    std::shared_ptr<const TrackSetup> track;
};

const char* readerKindName(StreamKind kind) {
    return kind == StreamKind::Video ? "video" : "audio";
}

// The codec's name, or the container's number for one FFmpeg does not know.
std::string readerCodecName(const AVCodecParameters& parameters) {
    if (parameters.codec_id != AV_CODEC_ID_NONE) return avcodec_get_name(parameters.codec_id);
    return "unknown codec " + std::to_string(parameters.codec_tag);
}

class Reader {
public:
    explicit Reader(std::shared_ptr<PlayerCore> core) : core_(std::move(core)) {}
    ~Reader() {
        av_packet_free(&packet_);
        if (context_) avformat_close_input(&context_);
        if (io_) {
            av_freep(&io_->buffer);
            avio_context_free(&io_);
        }
        if (inner_) avio_closep(&inner_);
    }

    void run() {
        std::optional<base::Error> failure = open();
        if (!failure) failure = readAll();
        finish(std::move(failure));
    }

private:
    std::optional<base::Error> open() {
        installFfmpegLogging();
        PlayerCore& core = *core_;
        context_ = avformat_alloc_context();
        if (!context_) return mediaError(MediaErrorCode::OpenFailed, "out of memory");
        context_->interrupt_callback.callback = &Reader::interrupted;
        context_->interrupt_callback.opaque = this;
        context_->opaque = &core.demuxerErrors;
        AVDictionary* options = nullptr;
        if (core.live) {
            // The stream starts with its headers and a key frame: no need to look far.
            context_->probesize = 256 * 1024;
            context_->max_analyze_duration = AV_TIME_BASE / 2;
        }
        arm();
        if (core.live) {
            // Network bytes pass through here on their way in, so a stream cut
            // off inside a tag is told from one that ended cleanly.
            int rc = avio_open2(&inner_, core.url.c_str(), AVIO_FLAG_READ, &context_->interrupt_callback, &options);
            if (rc < 0) {
                av_dict_free(&options);
                return readerFailure(core, rc, MediaErrorCode::OpenFailed, "open");
            }
            constexpr int kReaderIoBuffer = 32 * 1024;
            auto* buffer = static_cast<unsigned char*>(av_malloc(kReaderIoBuffer));
            io_ = avio_alloc_context(buffer, kReaderIoBuffer, 0, this, &Reader::readThrough, nullptr, nullptr);
            if (!io_) {
                av_free(buffer);
                av_dict_free(&options);
                return mediaError(MediaErrorCode::OpenFailed, "out of memory");
            }
            context_->pb = io_;
            context_->flags |= AVFMT_FLAG_CUSTOM_IO;
        }
        int rc = avformat_open_input(&context_, core.url.c_str(), nullptr, &options);
        av_dict_free(&options);
        if (rc < 0) {
            context_ = nullptr;  // freed by avformat_open_input on failure
            return readerFailure(core, rc, MediaErrorCode::OpenFailed, "open");
        }
        arm();
        rc = avformat_find_stream_info(context_, nullptr);
        // Told before disarming: a time-out interrupts with a bare "exit requested".
        if (rc < 0) return readerFailure(core, rc, MediaErrorCode::NotMedia, "stream info", dataArrived(rc));
        core.disarmDeadline();
        video_ = pick(AVMEDIA_TYPE_VIDEO);
        audio_ = pick(AVMEDIA_TYPE_AUDIO);
        if (video_.index < 0 && audio_.index < 0)
            return mediaError(MediaErrorCode::NoDecodableStream, "no audio or video stream that can be decoded");
        if (video_.index >= 0) {
            if (auto refused = checkPictureSize(*context_->streams[video_.index]->codecpar)) return refused;
        }
        // Streams that show up later (FLV makes them as their first tag comes) are taken up then.
        knownStreams_ = context_->nb_streams;
        auto setup = std::make_unique<StreamSetup>();
        if (video_.index >= 0) video_.track = setup->video = makeTrack(video_.index);
        if (audio_.index >= 0) audio_.track = setup->audio = makeTrack(audio_.index);
        if ((video_.index >= 0 && !video_.track) || (audio_.index >= 0 && !audio_.track))
            return mediaError(MediaErrorCode::OpenFailed, "out of memory");
        {
            std::lock_guard lock(core.mutex);
            core.setup = std::move(setup);
            core.opened = true;
            if (!core.live && context_->duration > 0)
                core.duration = static_cast<double>(context_->duration) / AV_TIME_BASE;
        }
        PlayerThreadCensus::shared().enter(core_);
        std::thread([core = core_]() mutable {
            runPlayerDecoder(std::move(core));
            PlayerThreadCensus::shared().leave();
        }).detach();
        return std::nullopt;
    }

    // Stop, or the read time-out, ends any blocking call of FFmpeg's.
    static int interrupted(void* opaque) {
        auto* self = static_cast<Reader*>(opaque);
        if (self->core_->abort.load()) return 1;
        if (!self->core_->deadlinePassed()) return 0;
        self->dataAtTimeOut_ = self->bytesIn_ > self->bytesAtArm_;
        return 1;
    }

    void arm() {
        core_->armDeadline();
        bytesAtArm_ = bytesIn_;
    }

    // Whether bytes came in during the failed call, or during the one a
    // time-out interrupted when that is the failure (noise is no silence).
    bool dataArrived(int code) const {
        return bytesIn_ > bytesAtArm_ || (code == AVERROR_EXIT && dataAtTimeOut_);
    }

    static int readThrough(void* opaque, std::uint8_t* buffer, int size) {
        auto* self = static_cast<Reader*>(opaque);
        while (true) {
            int got = avio_read_partial(self->inner_, buffer, size);
            if (got == 0) return AVERROR_EOF;
            if (got < 0) return got;
            self->bytesIn_ += got;
            // A file header sent again mid-stream is no tag: the demuxer never sees it.
            auto kept = self->framing_.feedStrippingHeaders(std::span<std::uint8_t>(buffer, static_cast<std::size_t>(got)));
            if (kept > 0) return static_cast<int>(kept);
        }
    }

    std::shared_ptr<const TrackSetup> makeTrack(int index) {
        auto track = std::make_shared<TrackSetup>();
        track->parameters = avcodec_parameters_alloc();
        if (!track->parameters || avcodec_parameters_copy(track->parameters, context_->streams[index]->codecpar) < 0)
            return nullptr;
        track->timeBase = av_q2d(context_->streams[index]->time_base);
        return track;
    }

    static std::optional<base::Error> checkPictureSize(const AVCodecParameters& parameters) {
        const std::int64_t pixels = std::int64_t{parameters.width} * parameters.height;
        if (pixels <= PlayerCore::kMaxDecodedPixels) return std::nullopt;
        return mediaError(MediaErrorCode::NoDecodableStream,
                          "the video's pictures are " + std::to_string(parameters.width) + "×" +
                              std::to_string(parameters.height) + " pixels, more than the " +
                              std::to_string(PlayerCore::kMaxDecodedPixels) + " a picture may have");
    }

    // A stream that appeared after opening: sound or pictures that start
    // late, or a track whose codec changed. It replaces the track of its kind;
    // one that cannot be decoded ends the stream, naming it.
    std::optional<base::Error> takeUp(int index) {
        const AVStream* stream = context_->streams[index];
        const AVCodecParameters& parameters = *stream->codecpar;
        StreamKind kind;
        if (parameters.codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            kind = StreamKind::Video;
        else if (parameters.codec_type == AVMEDIA_TYPE_AUDIO)
            kind = StreamKind::Audio;
        else
            return std::nullopt;
        ReaderStream& current = kind == StreamKind::Video ? video_ : audio_;
        const bool replaces = current.index >= 0;
        if (parameters.codec_id == AV_CODEC_ID_NONE || !avcodec_find_decoder(parameters.codec_id))
            return mediaError(MediaErrorCode::NoDecodableStream,
                              std::string("the stream's ") + (replaces ? "new " : "") + readerKindName(kind) +
                                  " track (" + readerCodecName(parameters) + ") cannot be decoded");
        if (kind == StreamKind::Video) {
            if (auto refused = checkPictureSize(parameters)) return refused;
        }
        auto track = makeTrack(index);
        if (!track) return mediaError(MediaErrorCode::Damaged, "out of memory");
        spdlog::info("player: {} {} track ({})", replaces ? "a new" : "a late", readerKindName(kind),
                     readerCodecName(parameters));
        current = {index, track->timeBase, track};
        {
            std::lock_guard lock(core_->mutex);
            (kind == StreamKind::Video ? core_->setup->video : core_->setup->audio) = track;
        }
        return std::nullopt;
    }

    ReaderStream pick(AVMediaType type) {
        const AVCodec* decoder = nullptr;
        int index = av_find_best_stream(context_, type, -1, -1, &decoder, 0);
        if (index < 0 || !decoder) return {};
        if (type == AVMEDIA_TYPE_VIDEO &&
            (context_->streams[index]->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return {};
        return {index, av_q2d(context_->streams[index]->time_base), nullptr};
    }

    std::optional<base::Error> readAll() {
        PlayerCore& core = *core_;
        packet_ = av_packet_alloc();
        while (!core.abort.load()) {
            if (!core.live) {
                std::unique_lock lock(core.mutex);
                core.wake.wait(lock, [&] { return core.abort.load() || core.packets.size() < kReaderFileQueuePackets; });
                if (core.abort.load()) break;
            }
            arm();
            int rc = av_read_frame(context_, packet_);
            if (rc == AVERROR(EAGAIN)) continue;
            if (rc < 0) {
                if (core.abort.load()) return std::nullopt;
                if (rc == AVERROR_EOF && !core.deadlinePassed()) {
                    core.disarmDeadline();
                    if (core.demuxerErrors.load() > 0)
                        return mediaError(MediaErrorCode::Damaged, "the stream held damaged data");
                    if (io_ && !framing_.atTagBoundary())
                        return mediaError(MediaErrorCode::Damaged, "the stream was cut off inside a tag");
                    return std::nullopt;
                }
                return readerFailure(core, rc, MediaErrorCode::Damaged, "read", dataArrived(rc));
            }
            core.disarmDeadline();
            if (auto failure = queue()) return failure;
        }
        return std::nullopt;
    }

    // Timestamps that go back more than a second (an encoder restarted, a
    // relay switched sources) carry on from the newest received: everything
    // after the reader sees one timeline, so nothing waits for the old one's
    // time to come again.
    bool carryTimeline(StreamKind kind, const ReaderStream& stream, std::int64_t stamp, double& pts) {
        auto& last = lastPts_[kind == StreamKind::Video ? 0 : 1];
        pts = static_cast<double>(stamp) * stream.timeBase + timelineOffset_;
        if (last && pts < *last - PlayerCore::kTimelineJumpBack) {
            const double target = newestPts_.value_or(*last) + 0.001;
            spdlog::info("player: the {} timestamps went back {:.2f} s; the timeline carries on", readerKindName(kind),
                         *last - pts);
            timelineOffset_ += target - pts;
            pts = target;
            std::lock_guard lock(core_->mutex);
            ++core_->timelineRestarts;
        }
        if (timelineOffset_ != 0) {
            // Numbers from the sender: a shift that does not fit drops the packet.
            const double ticks = timelineOffset_ / stream.timeBase;
            if (!std::isfinite(ticks) || std::abs(ticks) > 9.0e18) return false;
            const std::optional<std::int64_t> shift = std::llround(ticks);
            for (std::int64_t* field : {&packet_->pts, &packet_->dts}) {
                if (*field == AV_NOPTS_VALUE) continue;
                auto moved = base::checkedAdd(*field, *shift);
                if (!moved || *moved == AV_NOPTS_VALUE) return false;
                *field = *moved;
            }
        }
        last = std::max(last.value_or(pts), pts);
        newestPts_ = std::max(newestPts_.value_or(pts), pts);
        return true;
    }

    std::optional<base::Error> queue() {
        PlayerCore& core = *core_;
        const int index = packet_->stream_index;
        if (index != video_.index && index != audio_.index && index >= knownStreams_ && index < int(context_->nb_streams) &&
            taken_.insert(index).second) {
            if (auto failure = takeUp(index)) {
                av_packet_unref(packet_);
                return failure;
            }
        }
        const ReaderStream* stream = index == video_.index ? &video_ : index == audio_.index ? &audio_ : nullptr;
        if (!stream || packet_->size <= 0) {
            av_packet_unref(packet_);
            return std::nullopt;
        }
        if (packet_->flags & AV_PKT_FLAG_CORRUPT) {
            core.demuxerErrors.fetch_add(1);
            av_packet_unref(packet_);
            return std::nullopt;
        }
        std::int64_t stamp = packet_->pts != AV_NOPTS_VALUE ? packet_->pts : packet_->dts;
        QueuedPacket queued;
        queued.kind = stream == &video_ ? StreamKind::Video : StreamKind::Audio;
        queued.track = stream->track;
        if (stamp != AV_NOPTS_VALUE && !carryTimeline(queued.kind, *stream, stamp, queued.pts)) {
            core.demuxerErrors.fetch_add(1);
            av_packet_unref(packet_);
            return std::nullopt;
        }
        queued.key = (packet_->flags & AV_PKT_FLAG_KEY) != 0;
        queued.packet = av_packet_clone(packet_);
        av_packet_unref(packet_);
        if (!queued.packet) return std::nullopt;
        auto now = base::Clock::now();
        {
            std::lock_guard lock(core.mutex);
            core.packetBytes += static_cast<std::size_t>(queued.packet->size);
            core.newestPacketPts = std::max(core.newestPacketPts, queued.pts);
            core.packets.push_back(queued);
            if (queued.kind == StreamKind::Video) core.lastVideoPacketAt = now;
            if (core.live && core.settings.paced) {
                auto shown = core.clock.now(now);
                bool tooFar = shown && core.newestPacketPts - *shown > base::toSeconds(core.settings.catchUpThreshold);
                if (tooFar || core.packetBytes > kReaderLiveQueueBytes) {
                    if (core.catchUpLocked())
                        spdlog::debug("player: caught up to {:.2f} s ({} behind)", core.discardBefore,
                                      shown ? core.newestPacketPts - *shown : 0.0);
                }
            }
        }
        core.wake.notify_all();
        return std::nullopt;
    }

    void finish(std::optional<base::Error> failure) {
        PlayerCore& core = *core_;
        if (failure && !core.abort.load())
            spdlog::warn("player: {} ({})", failure->description(), readerUrlForLog(core.url));
        if (core.abort.load()) failure.reset();
        {
            std::lock_guard lock(core.mutex);
            core.readerDone = true;
            core.readerError = std::move(failure);
        }
        core.wake.notify_all();
    }

    std::shared_ptr<PlayerCore> core_;
    AVFormatContext* context_ = nullptr;
    AVPacket* packet_ = nullptr;
    ReaderStream video_;
    ReaderStream audio_;
    AVIOContext* inner_ = nullptr;  // the network input under io_
    AVIOContext* io_ = nullptr;
    FlvFraming framing_;
    int knownStreams_ = 0;  // streams there at opening
    std::set<int> taken_;   // streams that appeared later, looked at once
    double timelineOffset_ = 0;  // seconds added to the sender's timestamps
    std::optional<double> lastPts_[2];  // newest per kind (video, audio), on the carried timeline
    std::optional<double> newestPts_;
    std::int64_t bytesIn_ = 0;  // network bytes read (the reading thread)
    std::int64_t bytesAtArm_ = 0;
    bool dataAtTimeOut_ = false;
};

}  // namespace

void startPlayerThreads(std::shared_ptr<PlayerCore> core) {
    PlayerThreadCensus::shared().enter(core);
    std::thread([core = std::move(core)]() mutable {
        Reader(std::move(core)).run();
        PlayerThreadCensus::shared().leave();
    }).detach();
}

} // namespace media
