// Bytes: digests through our helpers against nettle called by hand, and zip
// extraction against the unzip tool.
//
// The digests run over a request signature's size (64 bytes), a small file
// (4 KiB) and a large one (1 MiB); the ratio is the geometric mean of the
// three. The signature's size also has a ratio of its own, measured with
// both sides alternating in short batches so that a busy machine cannot
// tilt it. The pack is what the gift effects download: 200 PNG frames, about
// 5 MB, made here (noisy gradients, so they compress as real frames do).
// Our extraction runs in process; unzip is a command, so its figure includes
// starting it (about a millisecond of the whole).

#include <benchmark/benchmark.h>
#include <nettle/md5.h>
#include <nettle/sha2.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/base/Compression.h"
#include "platform/base/Digest.h"
#include "platform/base/ZipArchive.h"
#include "platform/base/ZipWriter.h"
#include "platform/base/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const std::int64_t kSizes[] = {64, 4096, 1 << 20};

const std::vector<std::uint8_t>& message(std::size_t size) {
    static std::map<std::size_t, std::vector<std::uint8_t>> messages;
    auto& bytes = messages[size];
    if (bytes.empty()) {
        std::mt19937 random(static_cast<unsigned>(size));
        bytes.resize(size);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

void BM_Md5Ours(benchmark::State& state) {
    const auto& bytes = message(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(base::md5(bytes));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Md5Nettle(benchmark::State& state) {
    const auto& bytes = message(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        md5_ctx context;
        std::uint8_t out[MD5_DIGEST_SIZE];
        md5_init(&context);
        md5_update(&context, bytes.size(), bytes.data());
        md5_digest(&context, sizeof out, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Sha256Ours(benchmark::State& state) {
    const auto& bytes = message(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(base::sha256(bytes));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Sha256Nettle(benchmark::State& state) {
    const auto& bytes = message(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        sha256_ctx context;
        std::uint8_t out[SHA256_DIGEST_SIZE];
        sha256_init(&context);
        sha256_update(&context, bytes.size(), bytes.data());
        sha256_digest(&context, sizeof out, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Medians of repeated runs, so that a busy machine (CI shares its cores)
// moves both sides alike.
void digestArguments(benchmark::internal::Benchmark* benchmark) {
    for (std::int64_t size : kSizes) benchmark->Arg(size);
    benchmark->MinTime(0.1)->Repetitions(5)->DisplayAggregatesOnly(true);
}

BENCHMARK(BM_Md5Ours)->Apply(digestArguments);
BENCHMARK(BM_Md5Nettle)->Apply(digestArguments);
BENCHMARK(BM_Sha256Ours)->Apply(digestArguments);
BENCHMARK(BM_Sha256Nettle)->Apply(digestArguments);

// One 64-byte digest, ours or nettle's by hand, for the interleaved figure.
template <class Context, auto init, auto update, auto finish, std::size_t length>
void nettleOnce(const std::vector<std::uint8_t>& bytes) {
    Context context;
    std::uint8_t out[length];
    init(&context);
    update(&context, bytes.size(), bytes.data());
    finish(&context, length, out);
    benchmark::DoNotOptimize(out);
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// At a signature's size a call takes a fraction of a microsecond, so a
// busy machine moves the two sides' separate runs further apart than the
// difference being measured. Here they alternate in short batches, and
// the ratio is the median over the batches.
template <class Ours, class Peer>
double interleavedRatio(Ours ours, Peer peer) {
    const auto& bytes = message(64);
    constexpr int kCalls = 2000;
    std::vector<double> ratios;
    for (int round = 0; round < 301; ++round) {
        double seconds[2];
        for (int side = 0; side < 2; ++side) {
            const bool oursNow = (side == 0) == (round % 2 == 0);
            const double start = threadCpuSeconds();
            for (int i = 0; i < kCalls; ++i) {
                if (oursNow) {
                    ours(bytes);
                } else {
                    peer(bytes);
                }
            }
            seconds[oursNow ? 0 : 1] = threadCpuSeconds() - start;
        }
        if (seconds[1] > 0) ratios.push_back(seconds[0] / seconds[1]);
    }
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
    return ratios[ratios.size() / 2];
}

// --- the pack ---------------------------------------------------------------

void appendBig32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    appendBig32(out, base::crc32(body));
}

// An RGBA frame: a moving gradient with noise, as an effect's frame might be.
std::string pngFrame(int index, int width, int height, std::mt19937& random) {
    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(height) * (width * 4 + 1));
    for (int y = 0; y < height; ++y) {
        rows.push_back(0); // no filter
        for (int x = 0; x < width; ++x) {
            const int noise = static_cast<int>(random() % 24);
            rows.push_back(static_cast<std::uint8_t>((x * 2 + index * 3 + noise) & 0xff));
            rows.push_back(static_cast<std::uint8_t>((y * 2 + noise) & 0xff));
            rows.push_back(static_cast<std::uint8_t>((x + y + index * 5) & 0xff));
            rows.push_back(static_cast<std::uint8_t>(std::hypot(x - width / 2, y - height / 2) < width / 2 ? 255 : 0));
        }
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    appendBig32(header, static_cast<std::uint32_t>(width));
    appendBig32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA
    appendChunk(png, "IHDR", header);
    auto packed = base::compress(rows, base::CompressionFormat::zlib, 9);
    appendChunk(png, "IDAT", std::string(packed->begin(), packed->end()));
    appendChunk(png, "IEND", "");
    return png;
}

struct Pack {
    base::testing::TempFolder folder{"qv-bench-bytes"};
    fs::path archive;
    std::uintmax_t frameBytes = 0;
};

void fill(Pack& p) {
    std::mt19937 random(2024);
    const fs::path frames = p.folder / "frames";
    fs::create_directories(frames);
    for (int i = 0; i < 200; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%03d.png", i);
        const std::string png = pngFrame(i, 88, 88, random);
        std::ofstream(frames / name, std::ios::binary) << png;
        p.frameBytes += png.size();
    }
    p.archive = p.folder / "effect.zip";
    if (!base::ZipWriter::createWithDirectory(p.archive, frames)) std::abort();
}

// Made once; its folder goes away at exit.
Pack& pack() {
    static Pack made;
    static const bool filled = (fill(made), true);
    (void)filled;
    return made;
}

// Both sides must really unpack every frame.
bool unpackedAllFrames(const fs::path& destination) {
    std::error_code error;
    const auto count = std::distance(fs::directory_iterator(destination, error), fs::directory_iterator());
    return !error && count == 200;
}

void BM_UnzipOurs(benchmark::State& state) {
    Pack& p = pack();
    const fs::path destination = p.folder / "ours";
    for (auto _ : state) {
        auto result = base::ZipArchive::extract(p.archive, destination);
        state.PauseTiming();
        if (!result || !unpackedAllFrames(destination)) state.SkipWithError("our extraction failed");
        fs::remove_all(destination);
        state.ResumeTiming();
    }
}

void BM_UnzipCommand(benchmark::State& state) {
    Pack& p = pack();
    const fs::path destination = p.folder / "theirs";
    const std::string command = "unzip -q -o '" + p.archive.string() + "' -d '" + destination.string() + "'";
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        state.PauseTiming();
        if (status != 0 || !unpackedAllFrames(destination)) state.SkipWithError("unzip failed (is it installed?)");
        fs::remove_all(destination);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_UnzipOurs)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3)->DisplayAggregatesOnly(true);
BENCHMARK(BM_UnzipCommand)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3)->DisplayAggregatesOnly(true);

// Console output as usual, plus the median times of each benchmark, by name
// and size (both sides of a comparison share a time unit).
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" || run.error_occurred) continue;
            std::string key = run.run_name.function_name;
            if (!run.run_name.args.empty()) key += "/" + run.run_name.args;
            cpu[key] = run.GetAdjustedCPUTime();
            real[key] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> cpu;
    std::map<std::string, double> real;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("pack: 200 frames, %ju bytes of PNG, %ju bytes zipped\n", static_cast<std::uintmax_t>(pack().frameBytes),
                static_cast<std::uintmax_t>(fs::file_size(pack().archive)));
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto ratio = [](const std::map<std::string, double>& times, const std::string& ours, const std::string& peer) {
        auto a = times.find(ours);
        auto b = times.find(peer);
        if (a == times.end() || b == times.end() || b->second <= 0) return -1.0;
        return a->second / b->second;
    };
    // Digests by CPU time, geometric mean over the message sizes; each size printed too.
    auto digestRatio = [&](const std::string& ours, const std::string& peer) {
        double logSum = 0;
        for (std::int64_t size : kSizes) {
            const std::string suffix = "/" + std::to_string(size);
            const double r = ratio(reporter.cpu, ours + suffix, peer + suffix);
            if (r <= 0) return -1.0;
            std::printf("%s vs %s at %lld bytes: %.3f\n", ours.c_str(), peer.c_str(), static_cast<long long>(size), r);
            logSum += std::log(r);
        }
        return std::exp(logSum / std::size(kSizes));
    };
    const double md5 = digestRatio("BM_Md5Ours", "BM_Md5Nettle");
    const double sha256 = digestRatio("BM_Sha256Ours", "BM_Sha256Nettle");
    // Unzip by wall time: the command's work is done in another process.
    const double unzip = ratio(reporter.real, "BM_UnzipOurs", "BM_UnzipCommand");
    std::printf("RATIO md5_vs_nettle %.3f\n", md5);
    std::printf("RATIO sha256_vs_nettle %.3f\n", sha256);
    // A request signature's size on its own, where a call's fixed cost shows
    // most: measured interleaved, CPU time.
    const double md5Small = interleavedRatio([](const auto& bytes) { benchmark::DoNotOptimize(base::md5(bytes)); },
                                             nettleOnce<md5_ctx, md5_init, md5_update, md5_digest, MD5_DIGEST_SIZE>);
    const double sha256Small =
        interleavedRatio([](const auto& bytes) { benchmark::DoNotOptimize(base::sha256(bytes)); },
                         nettleOnce<sha256_ctx, sha256_init, sha256_update, sha256_digest, SHA256_DIGEST_SIZE>);
    std::printf("RATIO md5_64b_vs_nettle %.3f\n", md5Small);
    std::printf("RATIO sha256_64b_vs_nettle %.3f\n", sha256Small);
    std::printf("RATIO unzip_vs_unzip %.3f\n", unzip);
    return 0;
}
