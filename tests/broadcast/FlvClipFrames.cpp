#include "tests/broadcast/FlvClipFrames.h"

#include <cstdlib>
#include <iostream>

extern "C" {
#include <libavformat/avformat.h>
}

#include "app/Broadcast/QVLiveFrame.h"
#include "platform/base/Data.h"

namespace broadcast_testing {

namespace {

std::shared_ptr<base::Data> clipBytes(const std::uint8_t* bytes, std::size_t length) {
    return base::Data::make(std::span<const std::uint8_t>(bytes, length));
}

// SPS and PPS from an avcC record.
bool clipParameterSets(const AVCodecParameters& video, std::shared_ptr<base::Data>& sps,
                       std::shared_ptr<base::Data>& pps) {
    const std::uint8_t* p = video.extradata;
    const int size = video.extradata_size;
    if (!p || size < 8 || p[0] != 1) return false;
    int at = 5;
    const int spsCount = p[at++] & 0x1F;
    for (int i = 0; i < spsCount; ++i) {
        if (at + 2 > size) return false;
        const int length = (p[at] << 8) | p[at + 1];
        at += 2;
        if (at + length > size) return false;
        if (!sps) sps = clipBytes(p + at, static_cast<std::size_t>(length));
        at += length;
    }
    if (at >= size) return false;
    const int ppsCount = p[at++];
    for (int i = 0; i < ppsCount; ++i) {
        if (at + 2 > size) return false;
        const int length = (p[at] << 8) | p[at + 1];
        at += 2;
        if (at + length > size) return false;
        if (!pps) pps = clipBytes(p + at, static_cast<std::size_t>(length));
        at += length;
    }
    return sps && pps;
}

}  // namespace

bool makeFlvTestClip(const std::filesystem::path& path, int seconds, int width, int height) {
    const std::string command =
        "ffmpeg -nostdin -v error -y -f lavfi -i 'testsrc2=size=" + std::to_string(width) + "x" +
        std::to_string(height) + ":rate=24' -f lavfi -i 'sine=frequency=440:sample_rate=44100' -t " +
        std::to_string(seconds) +
        " -c:v libx264 -profile:v main -bf 0 -g 48 -keyint_min 48 -sc_threshold 0 -pix_fmt yuv420p"
        " -preset veryfast -c:a aac -b:a 96k -ar 44100 -ac 2 '" +
        path.string() + "'";
    if (std::system(command.c_str()) != 0) {
        std::cerr << "ffmpeg could not make " << path << "\n";
        return false;
    }
    return true;
}

FlvClip readFlvTestClip(const std::filesystem::path& path) {
    FlvClip clip;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
        clip.error = "cannot open " + path.string();
        return clip;
    }
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> owner(format, [](AVFormatContext* f) {
        avformat_close_input(&f);
    });
    if (avformat_find_stream_info(format, nullptr) < 0) {
        clip.error = "no stream info";
        return clip;
    }
    const int videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audioIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (videoIndex < 0 || audioIndex < 0) {
        clip.error = "needs a video and an audio stream";
        return clip;
    }
    std::shared_ptr<base::Data> sps, pps;
    if (!clipParameterSets(*format->streams[videoIndex]->codecpar, sps, pps)) {
        clip.error = "no avcC parameter sets";
        return clip;
    }
    const AVCodecParameters& audio = *format->streams[audioIndex]->codecpar;
    auto asc = clipBytes(audio.extradata, static_cast<std::size_t>(audio.extradata_size));

    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        const AVStream& stream = *format->streams[packet->stream_index];
        const std::int64_t pts = packet->pts == AV_NOPTS_VALUE ? packet->dts : packet->pts;
        const auto ms = static_cast<std::uint64_t>(std::max<std::int64_t>(
            0, av_rescale_q(pts - (stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time), stream.time_base,
                            AVRational{1, 1000})));
        if (packet->stream_index == videoIndex) {
            // Length-prefixed NAL units; only the slices become frames.
            int at = 0;
            while (at + 4 <= packet->size) {
                const std::uint32_t length = (std::uint32_t{packet->data[at]} << 24) |
                                             (std::uint32_t{packet->data[at + 1]} << 16) |
                                             (std::uint32_t{packet->data[at + 2]} << 8) | packet->data[at + 3];
                at += 4;
                if (length == 0 || at + static_cast<int>(length) > packet->size) break;
                const std::uint8_t* nal = packet->data + at;
                const int type = nal[0] & 0x1F;
                if (type == 1 || type == 5) {
                    auto frame = QVLiveFrame::initWithDataTimestampFrameType(
                        clipBytes(nal, length), ms, type == 5 ? QVLiveFrame::kVideoKeyFrame : QVLiveFrame::kVideoFrame);
                    frame->exData1 = sps;
                    frame->exData2 = pps;
                    clip.video.push_back(std::move(frame));
                }
                at += static_cast<int>(length);
            }
        } else if (packet->stream_index == audioIndex) {
            auto frame = QVLiveFrame::initWithDataTimestampFrameType(
                clipBytes(packet->data, static_cast<std::size_t>(packet->size)), ms, QVLiveFrame::kAudioFrame);
            frame->exData1 = asc;
            clip.audio.push_back(std::move(frame));
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    if (clip.video.empty() || clip.audio.empty()) clip.error = "no frames";
    return clip;
}

}  // namespace broadcast_testing
