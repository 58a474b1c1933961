// FLV packaging: a 60 s 720p H.264/AAC clip split into the frames an encoder
// hands the publisher, packaged by FlvPackage into memory, beside FFmpeg's
// flv muxer writing the same frames (one NAL unit per packet, length-
// prefixed, same extradata) with av_write_frame to a memory AVIOContext.
// Both outputs are read back with libavformat and must give the same
// payloads before anything is timed. Best of several rounds each.
//
// Prints our tags per second and the allocations per frame tag, and ends
// with RATIO flv_mux_vs_ffmpeg (our time / FFmpeg's).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

#include "LongInput.h"
#include "app/Broadcast/FlvPackage.h"
#include "app/Broadcast/QVLiveFrame.h"
#include "tests/broadcast/FlvClipFrames.h"
#include "platform/base/Data.h"

namespace {

std::atomic<long> gFlvBenchAllocations{0};

}  // namespace

void* operator new(std::size_t size) {
    ++gFlvBenchAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;
using Frames = std::vector<std::shared_ptr<QVLiveFrame>>;

constexpr int kRounds = 7;

// Video and audio in timestamp order, as the publisher's window sends them.
Frames interleaved(const broadcast_testing::FlvClip& clip) {
    Frames all(clip.video.begin(), clip.video.end());
    all.insert(all.end(), clip.audio.begin(), clip.audio.end());
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->timestamp < b->timestamp; });
    return all;
}

struct OurRun {
    std::size_t used = 0;
    long frameTagAllocations = 0;  // after the first packet (which carries the header block)
};

OurRun ourPackaging(const Frames& frames, const QVLiveFrame& firstVideo, const QVLiveFrame& firstAudio,
                    std::vector<std::uint8_t>& out) {
    FlvPackage package;
    package.setVideoSize({1280, 720});
    package.initVideoInfo(firstVideo.exData1->bytes(), static_cast<std::int32_t>(firstVideo.exData1->length()),
                          firstVideo.exData2->bytes(), static_cast<std::int32_t>(firstVideo.exData2->length()));
    package.initAudioInfo(firstAudio.exData1->bytes(), static_cast<std::int32_t>(firstAudio.exData1->length()));
    std::size_t used = 0;
    auto append = [&](const std::uint8_t* bytes, std::size_t length) {
        std::memcpy(out.data() + used, bytes, length);
        used += length;
    };
    long afterFirst = 0;
    for (const auto& frame : frames) {
        if (used && !afterFirst) afterFirst = gFlvBenchAllocations.load();
        const auto len = static_cast<std::int32_t>(frame->data->length());
        if (frame->isVideo())
            package.writeH264Packet(frame->frameType == QVLiveFrame::kVideoKeyFrame, frame->data->bytes(), len,
                                    frame->timestamp, append);
        else
            package.writeAACPacket(frame->data->bytes(), len, frame->timestamp, append);
    }
    return {used, gFlvBenchAllocations.load() - afterFirst};
}

struct MemoryOutput {
    std::vector<std::uint8_t>* bytes;
    std::size_t used = 0;
};

int memoryWrite(void* opaque, std::uint8_t* buffer, int size) {  // FFmpeg 5 takes no const here
    auto& output = *static_cast<MemoryOutput*>(opaque);
    if (output.used + static_cast<std::size_t>(size) > output.bytes->size()) return AVERROR(ENOSPC);
    std::memcpy(output.bytes->data() + output.used, buffer, static_cast<std::size_t>(size));
    output.used += static_cast<std::size_t>(size);
    return size;
}

// avcC of one SPS and one PPS.
std::vector<std::uint8_t> avcConfig(const base::Data& sps, const base::Data& pps) {
    std::vector<std::uint8_t> record = {1, sps.bytes()[1], sps.bytes()[2], sps.bytes()[3], 0xFF, 0xE1,
                                        static_cast<std::uint8_t>(sps.length() >> 8),
                                        static_cast<std::uint8_t>(sps.length())};
    record.insert(record.end(), sps.bytes(), sps.bytes() + sps.length());
    record.insert(record.end(), {1, static_cast<std::uint8_t>(pps.length() >> 8), static_cast<std::uint8_t>(pps.length())});
    record.insert(record.end(), pps.bytes(), pps.bytes() + pps.length());
    return record;
}

struct PeerPackets {
    std::vector<std::vector<std::uint8_t>> data;  // length-prefixed NAL units, or AAC frames
};

PeerPackets peerPackets(const Frames& frames) {
    PeerPackets packets;
    for (const auto& frame : frames) {
        std::vector<std::uint8_t> data;
        if (frame->isVideo()) {
            const auto n = static_cast<std::uint32_t>(frame->data->length());
            data = {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                    static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
        }
        data.insert(data.end(), frame->data->bytes(), frame->data->bytes() + frame->data->length());
        packets.data.push_back(std::move(data));
    }
    return packets;
}

std::size_t ffmpegPackaging(const Frames& frames, const PeerPackets& packets, const QVLiveFrame& firstVideo,
                            const QVLiveFrame& firstAudio, std::vector<std::uint8_t>& out) {
    AVFormatContext* format = nullptr;
    avformat_alloc_output_context2(&format, nullptr, "flv", nullptr);
    MemoryOutput output{&out, 0};
    constexpr int kIoBuffer = 64 * 1024;
    auto* ioBuffer = static_cast<unsigned char*>(av_malloc(kIoBuffer));
    format->pb = avio_alloc_context(ioBuffer, kIoBuffer, 1, &output, nullptr, memoryWrite, nullptr);
    AVStream* video = avformat_new_stream(format, nullptr);
    video->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    video->codecpar->codec_id = AV_CODEC_ID_H264;
    video->codecpar->width = 1280;
    video->codecpar->height = 720;
    const auto config = avcConfig(*firstVideo.exData1, *firstVideo.exData2);
    video->codecpar->extradata = static_cast<std::uint8_t*>(av_mallocz(config.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    std::memcpy(video->codecpar->extradata, config.data(), config.size());
    video->codecpar->extradata_size = static_cast<int>(config.size());
    video->time_base = {1, 1000};
    AVStream* audio = avformat_new_stream(format, nullptr);
    audio->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    audio->codecpar->codec_id = AV_CODEC_ID_AAC;
    audio->codecpar->sample_rate = 44100;
    av_channel_layout_default(&audio->codecpar->ch_layout, 2);
    const auto& asc = *firstAudio.exData1;
    audio->codecpar->extradata = static_cast<std::uint8_t*>(av_mallocz(asc.length() + AV_INPUT_BUFFER_PADDING_SIZE));
    std::memcpy(audio->codecpar->extradata, asc.bytes(), asc.length());
    audio->codecpar->extradata_size = static_cast<int>(asc.length());
    audio->time_base = {1, 1000};
    if (avformat_write_header(format, nullptr) < 0) std::abort();
    AVPacket* packet = av_packet_alloc();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto& frame = *frames[i];
        packet->data = const_cast<std::uint8_t*>(packets.data[i].data());
        packet->size = static_cast<int>(packets.data[i].size());
        packet->stream_index = frame.isVideo() ? 0 : 1;
        packet->pts = packet->dts = av_rescale_q(static_cast<std::int64_t>(frame.timestamp), {1, 1000},
                                                 format->streams[packet->stream_index]->time_base);
        packet->flags = frame.frameType == QVLiveFrame::kVideoKeyFrame || frame.isAudio() ? AV_PKT_FLAG_KEY : 0;
        if (av_write_frame(format, packet) < 0) std::abort();
    }
    av_write_trailer(format);
    av_packet_free(&packet);
    avio_flush(format->pb);
    const std::size_t used = output.used;
    av_freep(&format->pb->buffer);
    avio_context_free(&format->pb);
    avformat_free_context(format);
    return used;
}

struct MemoryInput {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t at = 0;
};

int memoryRead(void* opaque, std::uint8_t* buffer, int size) {
    auto& input = *static_cast<MemoryInput*>(opaque);
    const std::size_t n = std::min(static_cast<std::size_t>(size), input.size - input.at);
    if (n == 0) return AVERROR_EOF;
    std::memcpy(buffer, input.bytes + input.at, n);
    input.at += n;
    return static_cast<int>(n);
}

// The payload of every packet libavformat reads back, in order.
std::vector<std::vector<std::uint8_t>> readBack(const std::vector<std::uint8_t>& bytes, std::size_t size) {
    std::vector<std::vector<std::uint8_t>> payloads;
    MemoryInput input{bytes.data(), size};
    AVFormatContext* format = avformat_alloc_context();
    auto* ioBuffer = static_cast<unsigned char*>(av_malloc(65536));
    format->pb = avio_alloc_context(ioBuffer, 65536, 0, &input, memoryRead, nullptr, nullptr);
    const AVInputFormat* flv = av_find_input_format("flv");
    if (avformat_open_input(&format, nullptr, flv, nullptr) < 0) return payloads;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        payloads.emplace_back(packet->data, packet->data + packet->size);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    AVIOContext* pb = format->pb;
    avformat_close_input(&format);
    av_freep(&pb->buffer);
    avio_context_free(&pb);
    return payloads;
}

// A long input: the tag stream of one second of the clip against 1,000
// seconds of it (the same frames again with later timestamps; a frame itself
// is capped well below 1,000 times its usual size). Each tag goes to the same
// place, as to a socket; cost per byte.
bench_long::Growth flvGrowth(const Frames& frames, const broadcast_testing::FlvClip& clip) {
    Frames second;
    for (const auto& frame : frames)
        if (frame->timestamp - frames.front()->timestamp < 1000) second.push_back(frame);
    const QVLiveFrame& firstVideo = *clip.video.front();
    FlvPackage package;
    package.setVideoSize({1280, 720});
    package.initVideoInfo(firstVideo.exData1->bytes(), static_cast<std::int32_t>(firstVideo.exData1->length()),
                          firstVideo.exData2->bytes(), static_cast<std::int32_t>(firstVideo.exData2->length()));
    package.initAudioInfo(clip.audio.front()->exData1->bytes(),
                          static_cast<std::int32_t>(clip.audio.front()->exData1->length()));
    std::vector<std::uint8_t> out(FlvPackage::kMaxPacketSize);
    std::uint64_t written = 0;
    auto send = [&](const std::uint8_t* bytes, std::size_t length) {
        std::memcpy(out.data(), bytes, length);
        written += length;
    };
    std::uint64_t base = 0;
    auto stream = [&](int seconds) {
        const std::uint64_t before = written;
        double bytes = 0;
        for (int i = 0; i < seconds; ++i, base += 1000) {
            for (const auto& frame : second) {
                const auto len = static_cast<std::int32_t>(frame->data->length());
                const std::uint64_t timestamp = base + frame->timestamp;
                if (frame->isVideo())
                    package.writeH264Packet(frame->frameType == QVLiveFrame::kVideoKeyFrame, frame->data->bytes(), len,
                                            timestamp, send);
                else
                    package.writeAACPacket(frame->data->bytes(), len, timestamp, send);
                bytes += len;
            }
        }
        return written > before + static_cast<std::uint64_t>(bytes) ? bytes : 0.0;
    };
    return bench_long::growthPerUnit([&] { return stream(1); }, [&] { return stream(1000); }, 1000, 7);
}

}  // namespace

int main() {
    av_log_set_level(AV_LOG_ERROR);
    // Made once and kept between runs, outside the checkout.
    const auto clipPath = std::filesystem::temp_directory_path() / "qv-bench-flv-clip-720p.mp4";
    if (!std::filesystem::exists(clipPath) && !broadcast_testing::makeFlvTestClip(clipPath, 60, 1280, 720)) return 1;
    const auto clip = broadcast_testing::readFlvTestClip(clipPath);
    if (!clip.error.empty()) {
        std::fprintf(stderr, "bench_flv: %s\n", clip.error.c_str());
        return 1;
    }
    const Frames frames = interleaved(clip);
    const PeerPackets packets = peerPackets(frames);
    std::size_t payloadBytes = 0;
    for (const auto& frame : frames) payloadBytes += frame->data->length() + 64;
    std::vector<std::uint8_t> ours(payloadBytes + 4096), theirs(payloadBytes + 4096);

    // Same payloads first.
    const std::size_t ourSize = ourPackaging(frames, *clip.video.front(), *clip.audio.front(), ours).used;
    const std::size_t theirSize = ffmpegPackaging(frames, packets, *clip.video.front(), *clip.audio.front(), theirs);
    const auto ourPayloads = readBack(ours, ourSize);
    const auto theirPayloads = readBack(theirs, theirSize);
    if (ourPayloads.size() != frames.size() || ourPayloads != theirPayloads) {
        std::fprintf(stderr, "bench_flv: payloads differ (ours %zu packets, FFmpeg's %zu)\n", ourPayloads.size(),
                     theirPayloads.size());
        return 1;
    }

    double bestOurs = 1e9, bestTheirs = 1e9;
    long allocations = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        allocations = ourPackaging(frames, *clip.video.front(), *clip.audio.front(), ours).frameTagAllocations;
        bestOurs = std::min(bestOurs, std::chrono::duration<double>(Clock::now() - start).count());
        start = Clock::now();
        ffmpegPackaging(frames, packets, *clip.video.front(), *clip.audio.front(), theirs);
        bestTheirs = std::min(bestTheirs, std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::printf("frames: %zu (%zu video slices, %zu audio), %.1f MB of payload\n", frames.size(), clip.video.size(),
                clip.audio.size(), static_cast<double>(payloadBytes) / 1e6);
    // The writer's buffer and the header block's metadata are made once per
    // connection; the count is of the frame tags after the first packet.
    std::printf("ours:   %.2f ms, %.0f tags/s, %.4f allocations per frame tag\n", bestOurs * 1e3,
                static_cast<double>(frames.size()) / bestOurs,
                static_cast<double>(allocations) / static_cast<double>(frames.size() - 1));
    std::printf("ffmpeg: %.2f ms, %.0f packets/s\n", bestTheirs * 1e3, static_cast<double>(frames.size()) / bestTheirs);
    std::printf("RATIO flv_mux_vs_ffmpeg %.3f\n", bestOurs / bestTheirs);
    const auto growth = flvGrowth(frames, clip);
    bench_long::printGrowth("a tag stream of 1,000 s against one of 1 s, per byte", growth);
    std::printf("RATIO flv_1000x_per_byte_vs_usual %.3f\n", growth.median);
    return 0;
}
