// The player against plain FFmpeg and against its budgets:
//  - decode: a 60 s 720p H.264/AAC FLV (made by ffmpeg here) through the
//    player's pipeline unpaced (reader thread, decoder with frame threads,
//    conversion to bitmaps, hand-over to the main thread) against a plain
//    libavcodec decode loop of the same file with the same threads and the
//    same libswscale conversion of every frame, wall time, medians of five
//    alternating rounds with their spread;
//  - first frame: prepare() to the first shown frame of a running 360p room
//    stream of the stand-in over loopback, median of 7, against 500 ms;
//  - presenting: this process's CPU time per shown frame while playing the
//    360p stream in real time (with sound on the silent driver), against a
//    60 Hz frame's 16.7 ms;
//  - latency: after a 3 s stall in the middle of that run, the shown frame's
//    distance behind the newest one received, against the catch-up setting.
//  - soak: a steady room stream played for 10 minutes (QV_BENCH_SOAK_SECONDS
//    changes it): stalls, frames dropped of those received, and the
//    process's memory at the start and at the end.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "platform/base/RunLoop.h"
#include "platform/media/Player.h"
#include "tests/support/StandIn.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Resident memory of this process in megabytes.
double residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Plain FFmpeg doing the player's work in one loop: read, decode every video
// frame (the same frame threads), and convert each to BGRA with libswscale as
// the player does (nearest-neighbour, four slice threads from 640 x 480 up)
// into a fresh buffer; the conversion's own time is kept apart.
struct PeerFigures {
    double seconds = 0;
    double convertSeconds = 0;
    int frames = 0;
};

PeerFigures peerDecode(const std::string& path) {
    PeerFigures figures;
    auto started = SteadyClock::now();
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return figures;
    avformat_find_stream_info(format, nullptr);
    const AVCodec* codec = nullptr;
    int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, format->streams[index]->codecpar);
    context->thread_count = 0;
    context->thread_type = FF_THREAD_FRAME;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    auto convert = [&] {
        auto convertStart = SteadyClock::now();
        if (!scaler) {
            scaler = sws_alloc_context();
            av_opt_set_int(scaler, "srcw", frame->width, 0);
            av_opt_set_int(scaler, "srch", frame->height, 0);
            av_opt_set_int(scaler, "src_format", frame->format, 0);
            av_opt_set_int(scaler, "dstw", frame->width, 0);
            av_opt_set_int(scaler, "dsth", frame->height, 0);
            av_opt_set_int(scaler, "dst_format", AV_PIX_FMT_BGRA, 0);
            av_opt_set_int(scaler, "sws_flags", SWS_POINT, 0);
            av_opt_set_int(scaler, "threads", frame->width * frame->height >= 640 * 480 ? 4 : 1, 0);
            if (sws_init_context(scaler, nullptr, nullptr) < 0) {
                std::fprintf(stderr, "libswscale refused the conversion\n");
                std::exit(1);
            }
        }
        AVFrame* out = av_frame_alloc();
        out->format = AV_PIX_FMT_BGRA;
        out->width = frame->width;
        out->height = frame->height;
        if (av_frame_get_buffer(out, 0) == 0) sws_scale_frame(scaler, out, frame);
        av_frame_free(&out);
        figures.convertSeconds += std::chrono::duration<double>(SteadyClock::now() - convertStart).count();
    };
    auto receive = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            ++figures.frames;
            convert();
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index) {
            avcodec_send_packet(context, packet);
            receive();
        }
        av_packet_unref(packet);
    }
    avcodec_send_packet(context, nullptr);
    receive();
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    figures.seconds = std::chrono::duration<double>(SteadyClock::now() - started).count();
    return figures;
}

PeerFigures playerDecode(const std::string& path) {
    PeerFigures figures;
    media::PlayerSettings settings;
    settings.paced = false;
    settings.audio = false;
    auto started = SteadyClock::now();
    auto player = media::Player::create(path, settings);
    bool done = false;
    player->setNoticeHandler([&](media::PlayerNotice notice, const base::Error*) {
        if (notice == media::PlayerNotice::Completed || notice == media::PlayerNotice::Failed) done = true;
    });
    player->setFrameHandler([&](const std::shared_ptr<const gfx::Bitmap>&) { ++figures.frames; });
    player->play();
    base::RunLoop::main().runUntil([&] { return done; }, 300s);
    figures.seconds = std::chrono::duration<double>(SteadyClock::now() - started).count();
    return figures;
}

constexpr int kDecodeRounds = 5;

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// (largest - smallest) / median.
double spreadOf(const std::vector<double>& values) {
    if (values.empty()) return 0;
    auto [low, high] = std::minmax_element(values.begin(), values.end());
    return (*high - *low) / medianOf(values);
}

bool postControl(const std::string& url) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t count, void*) { return size * count; });
    bool ok = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_cleanup(curl);
    return ok;
}

std::shared_ptr<media::Player> startLive(const std::string& url, bool& prepared, media::PlayerSettings settings = {}) {
    auto player = media::Player::create(url, settings);
    player->setNoticeHandler([&prepared](media::PlayerNotice notice, const base::Error* error) {
        if (notice == media::PlayerNotice::Prepared) prepared = true;
        if (error) std::fprintf(stderr, "player: %s\n", error->description().c_str());
    });
    player->play();
    return player;
}

}  // namespace

int main() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto folder = std::filesystem::temp_directory_path() / ("qv-bench-player-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto file = (folder / "720p.flv").string();
    std::printf("making a 60 s 720p H.264/AAC FLV with ffmpeg...\n");
    std::fflush(stdout);
    std::string make = "ffmpeg -hide_banner -nostdin -loglevel error -y -f lavfi -i testsrc2=s=1280x720:r=25:d=60 "
                       "-f lavfi -i sine=frequency=440:duration=60 -c:v libx264 -preset veryfast -g 50 "
                       "-pix_fmt yuv420p -c:a aac -shortest '" + file + "'";
    if (std::system(make.c_str()) != 0) {
        std::fprintf(stderr, "ffmpeg could not make the file\n");
        return 1;
    }

    // --- decode: rounds alternating which side goes first; medians and spreads
    std::vector<double> ourRounds, peerRounds, convertShares;
    int ourFrames = 0, peerFrames = 0;
    for (int round = 0; round < kDecodeRounds; ++round) {
        PeerFigures p, o;
        if (round % 2 == 0) {
            p = peerDecode(file);
            o = playerDecode(file);
        } else {
            o = playerDecode(file);
            p = peerDecode(file);
        }
        peerRounds.push_back(p.seconds);
        ourRounds.push_back(o.seconds);
        convertShares.push_back(p.seconds > 0 ? p.convertSeconds / p.seconds : 0);
        peerFrames = p.frames;
        ourFrames = o.frames;
    }
    const double ours = medianOf(ourRounds), peer = medianOf(peerRounds);
    std::printf("decode 720p (medians of %d): player %.3f s (%d frames, %.0f fps, spread %.0f%%), "
                "libavcodec + libswscale %.3f s (%d frames, %.0f fps, spread %.0f%%)\n",
                kDecodeRounds, ours, ourFrames, ourFrames / ours, spreadOf(ourRounds) * 100, peer, peerFrames,
                peerFrames / peer, spreadOf(peerRounds) * 100);
    std::printf("conversion to BGRA: %.0f%% of the peer's time\n", medianOf(convertShares) * 100);

    // --- the stand-in's live server
    testing_support::StandIn standIn;
    if (!standIn.ok()) {
        std::fprintf(stderr, "stand-in: %s\n", standIn.failure().c_str());
        return 1;
    }
    std::string url = standIn.baseUrl() + "live/20001_2.flv";
    bool warmPrepared = false;
    auto warm = startLive(url, warmPrepared);
    base::RunLoop::main().runUntil([&] { return warmPrepared; }, 60s);
    base::RunLoop::main().runUntil([] { return false; }, 1s);
    std::vector<double> firstFrames;
    for (int i = 0; i < 7; ++i) {
        bool prepared = false;
        auto player = startLive(url, prepared);
        base::RunLoop::main().runUntil([&] { return prepared; }, 30s);
        if (prepared && player->loadingTime())
            firstFrames.push_back(std::chrono::duration<double>(*player->loadingTime()).count());
        player->stop();
    }
    std::sort(firstFrames.begin(), firstFrames.end());
    double firstFrame = firstFrames.empty() ? 1e9 : firstFrames[firstFrames.size() / 2];
    std::printf("first frame over loopback: median %.1f ms of %zu (min %.1f, max %.1f)\n", firstFrame * 1e3,
                firstFrames.size(), firstFrames.empty() ? 0 : firstFrames.front() * 1e3,
                firstFrames.empty() ? 0 : firstFrames.back() * 1e3);

    // --- presenting in real time, with a stall in the middle
    bool prepared = false;
    auto player = startLive(url, prepared);
    warm->stop();
    base::RunLoop::main().runUntil([&] { return prepared; }, 30s);
    base::RunLoop::main().runUntil([] { return false; }, 1s);
    double cpuBefore = cpuSeconds();
    int framesBefore = player->presentedFrames();
    base::RunLoop::main().runUntil([] { return false; }, 6s);
    double cpuPerFrame = (cpuSeconds() - cpuBefore) / std::max(1, player->presentedFrames() - framesBefore);
    std::printf("presenting 360p: %.2f ms CPU per shown frame (%d frames, %d dropped)\n", cpuPerFrame * 1e3,
                player->presentedFrames() - framesBefore, player->droppedFrames());
    postControl(standIn.baseUrl() + "__test/live/20001/stall?seconds=3");
    base::RunLoop::main().runUntil([] { return false; }, 8s);
    double lag = player->newestReceivedTime() - player->currentTime().value_or(0);
    std::printf("latency after a 3 s stall: %.2f s behind the newest frame received (%d stalls, %d catch-ups)\n",
                lag, player->stallCount(), player->catchUps());
    player->stop();

    // --- soak: a steady stream for minutes
    double soakSeconds = 600;
    if (const char* text = std::getenv("QV_BENCH_SOAK_SECONDS")) soakSeconds = std::atof(text);
    bool soakPrepared = false;
    auto soak = startLive(url, soakPrepared);
    base::RunLoop::main().runUntil([&] { return soakPrepared; }, 30s);
    base::RunLoop::main().runUntil([] { return false; }, 2s);
    const double memoryBefore = residentMegabytes();
    const int soakFramesBefore = soak->presentedFrames();
    const int soakDroppedBefore = soak->droppedFrames();
    const int soakStallsBefore = soak->stallCount();
    const auto soakStart = SteadyClock::now();
    while (SteadyClock::now() - soakStart < std::chrono::duration<double>(soakSeconds)) {
        base::RunLoop::main().runUntil([] { return false; }, 10s);
        std::printf("  soak %3.0f s: %d shown, %d dropped, %d stalls, %d catch-ups, %.2f s buffered, %.0f MB\n",
                    std::chrono::duration<double>(SteadyClock::now() - soakStart).count(),
                    soak->presentedFrames() - soakFramesBefore, soak->droppedFrames() - soakDroppedBefore,
                    soak->stallCount() - soakStallsBefore, soak->catchUps(),
                    soak->newestReceivedTime() - soak->currentTime().value_or(0), residentMegabytes());
        std::fflush(stdout);
    }
    const int soakShown = soak->presentedFrames() - soakFramesBefore;
    const int soakDropped = soak->droppedFrames() - soakDroppedBefore;
    const int soakStalls = soak->stallCount() - soakStallsBefore;
    std::printf("soak %.0f s of a steady 360p stream: %d stalls, %d frames dropped, %d shown, memory %.0f MB -> %.0f MB\n",
                soakSeconds, soakStalls, soakDropped, soakShown, memoryBefore, residentMegabytes());
    soak->stop();
    std::filesystem::remove_all(folder);

    std::printf("RATIO player_decode_vs_ffmpeg %.3f\n", ours / peer);
    std::printf("RATIO first_frame_vs_500ms %.3f\n", firstFrame / 0.5);
    std::printf("RATIO present_cpu_vs_budget %.3f\n", cpuPerFrame / (1.0 / 60));
    std::printf("RATIO latency_vs_catchup %.3f\n", lag / 2.0);
    return 0;
}
