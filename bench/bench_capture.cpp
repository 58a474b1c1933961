// Capture pipeline cost: 600 frames of a textured 480x640 clip through the
// crop, the beauty filter, the pass-through stage, the colour conversion and
// x264 at the broadcast settings, on one thread, against the 41.7 ms a frame
// has at 24 fps; beside it the same frames through libavfilter's crop and
// gblur and libx264 with the same settings.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "app/Broadcast/QVBeautyFilter.h"
#include "app/Broadcast/QVH264HardEncoder.h"
#include "app/Broadcast/QVLiveFrame.h"
#include "app/Broadcast/QVLiveVideoStreamingConfiguration.h"
#include "app/Broadcast/QVPassThroughFilter.h"
#include "platform/gfx/Bitmap.h"
#include "platform/media/capture/CaptureFilters.h"

namespace {

constexpr int kBenchFrames = 600;

double benchThreadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The clip's frames as 32-bit ARGB bitmaps.
std::vector<std::shared_ptr<gfx::Bitmap>> benchDecodeClip(const std::string& path) {
    std::vector<std::shared_ptr<gfx::Bitmap>> frames;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return frames;
    avformat_find_stream_info(format, nullptr);
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, format->streams[index]->codecpar);
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    auto take = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            auto bitmap = std::make_shared<gfx::Bitmap>(frame->width, frame->height);
            scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                          frame->width, frame->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
            std::vector<std::uint8_t> staging(static_cast<std::size_t>(bitmap->stride()) * frame->height + 256);
            std::uint8_t* planes[4] = {staging.data(), nullptr, nullptr, nullptr};
            int strides[4] = {bitmap->stride(), 0, 0, 0};
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
            std::copy(staging.begin(), staging.end() - 256, bitmap->mutableData());
            bitmap->markDirty();
            frames.push_back(std::move(bitmap));
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index) avcodec_send_packet(context, packet);
        av_packet_unref(packet);
        take();
    }
    avcodec_send_packet(context, nullptr);
    take();
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return frames;
}

struct BenchEncodeCounter : QVLiveH264EncodeDelegate {
    int frames = 0;
    void didVideoEncoder(const std::shared_ptr<QVLiveFrame>& frame, const std::optional<base::Error>&) override {
        if (frame) ++frames;
    }
};

double benchOurs(const std::vector<std::shared_ptr<gfx::Bitmap>>& clip) {
    auto encoder = QVH264HardEncoder::initWithVideoStreamConfiguration(QVLiveVideoStreamingConfiguration::defaultConfiguration());
    auto counter = std::make_shared<BenchEncodeCounter>();
    encoder->setDelegate(counter);
    QVBeautyFilter beauty;
    beauty.setBlurRadiusInPixels(9);
    QVPassThroughFilter pass;
    const double start = benchThreadMs();
    double filtering = 0;
    for (int i = 0; i < kBenchFrames; ++i) {
        const auto& source = clip[static_cast<std::size_t>(i) % clip.size()];
        const double filterStart = benchThreadMs();
        auto cropped = std::make_shared<const gfx::Bitmap>(media::cropNormalized(*source, gfx::Rect(0.125, 0, 0.75, 1)));
        auto output = pass.processFrame(beauty.processFrame(cropped));
        filtering += benchThreadMs() - filterStart;
        encoder->encodeImageBuffer(output, nullptr, static_cast<std::uint64_t>(i * 1000 / 24));
    }
    encoder->stopEncoder();
    const double spent = benchThreadMs() - start;
    std::printf("ours: %d NAL units out; per frame %.2f ms filtering, %.2f ms converting and encoding\n",
                counter->frames, filtering / kBenchFrames, (spent - filtering) / kBenchFrames);
    return spent / kBenchFrames;
}

double benchFfmpeg(const std::vector<std::shared_ptr<gfx::Bitmap>>& clip) {
    AVFilterGraph* graph = avfilter_graph_alloc();
    graph->nb_threads = 1;
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    char args[256];
    std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=1/24:pixel_aspect=1/1", clip[0]->width(),
                  clip[0]->height(), AV_PIX_FMT_BGRA);
    avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "in", args, nullptr, graph);
    avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph);
    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink;
    if (avfilter_graph_parse_ptr(graph, "crop=360:640:60:0,gblur=sigma=9,format=yuv420p", &inputs, &outputs, nullptr) < 0 ||
        avfilter_graph_config(graph, nullptr) < 0) {
        std::fprintf(stderr, "filter graph failed\n");
        return 0;
    }
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = 360;
    context->height = 640;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = AVRational{1, 24};
    context->framerate = AVRational{24, 1};
    context->bit_rate = 819200;
    context->rc_max_rate = 819200;
    context->rc_buffer_size = 153600 * 8;
    context->gop_size = 48;
    context->max_b_frames = 0;
    context->thread_count = 1;
    context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(context->priv_data, "preset", QVH264HardEncoder::kPreset, 0);
    av_opt_set(context->priv_data, "profile", "main", 0);
    av_opt_set(context->priv_data, "x264-params", "scenecut=0:rc-lookahead=0:slices=1", 0);
    avcodec_open2(context, codec, nullptr);
    AVFrame* input = av_frame_alloc();
    AVFrame* filtered = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    int packets = 0;
    const double start = benchThreadMs();
    for (int i = 0; i < kBenchFrames; ++i) {
        const auto& bitmap = clip[static_cast<std::size_t>(i) % clip.size()];
        input->format = AV_PIX_FMT_BGRA;
        input->width = bitmap->width();
        input->height = bitmap->height();
        input->data[0] = const_cast<std::uint8_t*>(bitmap->data());
        input->linesize[0] = bitmap->stride();
        input->pts = i;
        if (av_buffersrc_write_frame(source, input) < 0) break;
        while (av_buffersink_get_frame(sink, filtered) >= 0) {
            avcodec_send_frame(context, filtered);
            av_frame_unref(filtered);
            while (avcodec_receive_packet(context, packet) == 0) {
                ++packets;
                av_packet_unref(packet);
            }
        }
    }
    avcodec_send_frame(context, nullptr);
    while (avcodec_receive_packet(context, packet) == 0) {
        ++packets;
        av_packet_unref(packet);
    }
    const double spent = benchThreadMs() - start;
    std::printf("ffmpeg: %d packets out\n", packets);
    input->data[0] = nullptr;
    av_frame_free(&input);
    av_frame_free(&filtered);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avfilter_graph_free(&graph);
    return spent / kBenchFrames;
}

}  // namespace

int main() {
    const std::string path = "/tmp/qv-bench-capture-" + std::to_string(getpid()) + ".mp4";
    const std::string make = "ffmpeg -hide_banner -nostdin -loglevel error -y -f lavfi -i "
                             "\"testsrc2=s=480x640:r=24,noise=alls=24:allf=t\" -frames:v 600 -c:v libx264 -crf 16 "
                             "-pix_fmt yuv420p '" + path + "'";
    std::printf("making a textured 480x640 clip of 600 frames with ffmpeg...\n");
    if (std::system(make.c_str()) != 0) {
        std::fprintf(stderr, "ffmpeg could not make the clip\n");
        return 1;
    }
    const auto clip = benchDecodeClip(path);
    std::remove(path.c_str());
    if (clip.empty()) {
        std::fprintf(stderr, "the clip did not decode\n");
        return 1;
    }
    std::printf("preset %s, %zu frames decoded\n", QVH264HardEncoder::kPreset, clip.size());
    const double ours = benchOurs(clip);
    const double peer = benchFfmpeg(clip);
    std::printf("CPU per frame: ours %.2f ms, libavfilter + libx264 %.2f ms, budget %.1f ms\n", ours, peer, 1000.0 / 24);
    std::printf("RATIO encode_frame_vs_budget %.3f\n", ours / (1000.0 / 24));
    if (peer > 0) std::printf("RATIO encode_frame_vs_ffmpeg %.3f\n", ours / peer);
    return 0;
}
