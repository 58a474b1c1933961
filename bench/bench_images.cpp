// Decoding through gfx::Image against the libraries called directly:
// a noisy 2000 × 1500 JPEG at quality 92 against libjpeg-turbo reading
// scanlines into BGRA, and a 60-frame GIF against libavcodec's GIF decoder
// producing every frame. Both sides get the same bytes, generated here, and
// both decode into freshly allocated bitmaps that are kept until the end of
// the run, so the ratios compare decoding, not allocation or page faults.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include "ImageBenchHelpers.h"
#include "LongInput.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/testing/ImageFixtures.h"

namespace {

std::vector<std::uint8_t> sixtyFrameGif() {
    const int w = 320, h = 240;
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < 256; ++i) palette.push_back(std::uint32_t(i) << 16 | std::uint32_t(255 - i) << 8 | std::uint32_t(i * 7 & 0xff));
    std::vector<gfx::testing::GifTestFrame> frames;
    std::mt19937 random(7);
    for (int f = 0; f < 60; ++f) {
        gfx::testing::GifTestFrame gifFrame;
        gifFrame.width = w, gifFrame.height = h;
        gifFrame.indices.resize(std::size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) gifFrame.indices[std::size_t(y) * w + x] = std::uint8_t((x + y + f * 4) / 8 + (random() & 3));
        gifFrame.delayCentiseconds = 4;
        frames.push_back(std::move(gifFrame));
    }
    return gfx::testing::makeGif(w, h, palette, frames, 0);
}

// Frame buffers for libavcodec: each frame decodes into a new bitmap, the
// way our decoder gives each frame its own, and every bitmap is kept.
struct FrameBitmaps {
    std::vector<std::shared_ptr<gfx::Bitmap>> kept;
};

void releaseFrameBitmap(void*, std::uint8_t*) {}

int frameIntoNewBitmap(AVCodecContext* decoder, AVFrame* frame, int flags) {
    int width = frame->width, height = frame->height;
    int alignment[AV_NUM_DATA_POINTERS] = {};
    avcodec_align_dimensions2(decoder, &width, &height, alignment);
    auto bitmap = std::make_shared<gfx::Bitmap>(width, height);
    if (frame->format != AV_PIX_FMT_BGRA || bitmap->isEmpty() || bitmap->stride() % std::max(1, alignment[0]) != 0)
        return avcodec_default_get_buffer2(decoder, frame, flags);
    auto* bitmaps = static_cast<FrameBitmaps*>(decoder->opaque);
    frame->data[0] = bitmap->mutableData();
    frame->linesize[0] = bitmap->stride();
    frame->extended_data = frame->data;
    frame->buf[0] = av_buffer_create(frame->data[0], std::size_t(bitmap->stride()) * height, releaseFrameBitmap,
                                     nullptr, 0);
    if (!frame->buf[0]) return AVERROR(ENOMEM);
    bitmaps->kept.push_back(std::move(bitmap));
    return 0;
}

struct MemoryReader {
    const std::vector<std::uint8_t>* data;
    std::size_t offset = 0;
};

int readPacket(void* opaque, std::uint8_t* buffer, int size) {
    auto* reader = static_cast<MemoryReader*>(opaque);
    std::size_t left = reader->data->size() - reader->offset;
    if (left == 0) return AVERROR_EOF;
    std::size_t count = std::min<std::size_t>(left, std::size_t(size));
    std::memcpy(buffer, reader->data->data() + reader->offset, count);
    reader->offset += count;
    return static_cast<int>(count);
}

std::int64_t seekTo(void* opaque, std::int64_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(opaque);
    auto size = static_cast<std::int64_t>(reader->data->size());
    if (whence & AVSEEK_SIZE) return size;
    std::int64_t base = (whence & 3) == SEEK_CUR ? std::int64_t(reader->offset) : (whence & 3) == SEEK_END ? size : 0;
    std::int64_t target = base + offset;
    if (target < 0 || target > size) return -1;
    reader->offset = std::size_t(target);
    return target;
}

// libavformat's GIF demuxer and libavcodec's GIF decoder, every frame.
int libavcodecDecodeGif(const std::vector<std::uint8_t>& data) {
    FrameBitmaps bitmaps;
    MemoryReader reader{&data};
    auto* ioBuffer = static_cast<unsigned char*>(av_malloc(65536));
    AVIOContext* io = avio_alloc_context(ioBuffer, 65536, 0, &reader, readPacket, nullptr, seekTo);
    AVFormatContext* format = avformat_alloc_context();
    format->pb = io;
    int frames = 0;
    int opened = avformat_open_input(&format, nullptr, av_find_input_format("gif"), nullptr);
    if (opened != 0) std::fprintf(stderr, "libavformat cannot open the GIF (%d)\n", opened);
    if (opened == 0) {
        avformat_find_stream_info(format, nullptr);
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_GIF);
        AVCodecContext* decoder = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoder, format->streams[0]->codecpar);
        decoder->opaque = &bitmaps;
        decoder->get_buffer2 = frameIntoNewBitmap;
        decoder->thread_type = 0;  // GIF decodes on one thread anyway; the callback keeps to it
        avcodec_open2(decoder, codec, nullptr);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == 0 && avcodec_send_packet(decoder, packet) == 0)
                while (avcodec_receive_frame(decoder, frame) == 0) ++frames;
            av_packet_unref(packet);
        }
        avcodec_send_packet(decoder, nullptr);
        while (avcodec_receive_frame(decoder, frame) == 0) ++frames;
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    } else {
        avformat_free_context(format);
    }
    av_freep(&io->buffer);
    avio_context_free(&io);
    return frames;
}

// A long input: a JPEG of 1,000 times a 256 x 256 cover's pixels (8096 x
// 8095, under the decoder's pixel cap) against the cover; cost per pixel.
bench_long::Growth jpegGrowth() {
    const auto usual = image_bench::photoLikeJpeg(256, 256);
    const auto large = image_bench::photoLikeJpeg(8096, 8095);
    auto decode = [](const std::vector<std::uint8_t>& data) {
        auto image = gfx::Image::fromData(data);
        if (!image.ok()) return 0.0;
        const gfx::Size size = (*image)->pixelSize();
        return size.width * size.height;
    };
    return bench_long::growthPerUnit([&] { return decode(usual); }, [&] { return decode(large); }, 1000, 3);
}

} // namespace

int main() {
    auto jpeg = image_bench::photoLikeJpeg(2000, 1500);
    auto gif = sixtyFrameGif();
    std::printf("JPEG 2000x1500 q92: %zu bytes; GIF 320x240 x 60 frames: %zu bytes\n", jpeg.size(), gif.size());

    std::size_t ourFrames = 0;
    int peerFrames = 0;
    const int rounds = 15;
    const auto jpegTiming = image_bench::pairedRuns(
        rounds, [&] { ourFrames = (*gfx::Image::fromData(jpeg))->frameCount(); },
        [&] { image_bench::libjpegDecode(jpeg); });
    const auto gifTiming = image_bench::pairedRuns(
        rounds, [&] { ourFrames = (*gfx::Image::fromData(gif))->frameCount(); },
        [&] { peerFrames = libavcodecDecodeGif(gif); });

    image_bench::printPaired("jpeg decode (peer: libjpeg-turbo direct)", jpegTiming);
    image_bench::printPaired("gif decode, all frames (peer: libavcodec)", gifTiming);
    std::printf("gif frames: ours %zu, libavcodec %d\n", ourFrames, peerFrames);
    std::printf("RATIO jpeg_vs_libjpeg %.3f\n", jpegTiming.ours.median / jpegTiming.peer.median);
    std::printf("RATIO gif_vs_libavcodec %.3f\n", gifTiming.ours.median / gifTiming.peer.median);
    const auto growth = jpegGrowth();
    bench_long::printGrowth("a JPEG of 8096 x 8095 against one of 256 x 256, per pixel", growth);
    // The goal: a picture 1,000 times larger costs at most 1.5 times as much a pixel.
    std::printf("RATIO jpeg_1000x_per_pixel_vs_1_5x_usual %.3f\n", growth.median / 1.5);
    return 0;
}
