// The image library: 1,000 PNG, JPEG and WebP files (256 x 256, a third of
// each) taken from its disk cache into its memory cache through loadImage,
// beside gfx::Image::fromData plus decodedCopy of the same bytes (read from the
// same files) on as many threads as the library decodes on. Also memory-cache
// hits per second and downloads per second of distinct covers from the stand-in
// (started here).
#include <algorithm>
#include <cstring>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/base/RunLoop.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/testing/ImageFixtures.h"
#include "platform/webimage/ImageManager.h"
#include "tests/support/StandIn.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr int kBenchFiles = 1000;
constexpr int kBenchSide = 256;

double secondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// A picture with gradients and noise, so each codec has real work.
std::vector<std::uint8_t> benchPixels(int seed) {
    std::mt19937 random(static_cast<unsigned>(seed));
    std::vector<std::uint8_t> bgra(std::size_t(kBenchSide) * kBenchSide * 4);
    for (int y = 0; y < kBenchSide; ++y)
        for (int x = 0; x < kBenchSide; ++x) {
            std::uint8_t* p = &bgra[(std::size_t(y) * kBenchSide + x) * 4];
            p[0] = std::uint8_t(x + seed * 7 + int(random() % 24));
            p[1] = std::uint8_t(y + seed * 3 + int(random() % 24));
            p[2] = std::uint8_t((x ^ y) + int(random() % 16));
            p[3] = 255;
        }
    return bgra;
}

std::vector<std::uint8_t> benchFile(int index) {
    auto bgra = benchPixels(index);
    if (index % 3 == 2) return gfx::testing::makeWebp(bgra, kBenchSide, kBenchSide, false);
    gfx::Bitmap bitmap(kBenchSide, kBenchSide);
    std::memcpy(const_cast<std::uint8_t*>(bitmap.data()), bgra.data(), bgra.size());
    auto image = gfx::Image::withBitmap(std::move(bitmap));
    return index % 3 == 0 ? image->pngData().value() : image->jpegData(0.85).value();
}

std::string benchKey(int index) {
    static const char* const kExtensions[] = {"png", "jpg", "webp"};
    return "http://bench.invalid/img/" + std::to_string(index) + "." + kExtensions[index % 3];
}

} // namespace

int main() {
    auto folder = std::filesystem::temp_directory_path() / ("qv-bench-webimage-" + std::to_string(getpid()));
    auto manager = webimage::ImageManager::create(folder / "cache");
    for (int i = 0; i < kBenchFiles; ++i) {
        auto bytes = benchFile(i);
        if (!manager->diskCache().store(benchKey(i), bytes)) {
            std::fprintf(stderr, "cannot write the bench files\n");
            return 1;
        }
    }
    std::printf("%d files, %.1f MB on disk\n", kBenchFiles, double(manager->diskCache().totalSize()) / 1e6);

    // Ours: every load from the disk cache into the memory cache, completions on the main queue.
    auto libraryRun = [&] {
        manager->memoryCache().removeAll();
        int done = 0;
        int failed = 0;
        auto start = SteadyClock::now();
        for (int i = 0; i < kBenchFiles; ++i)
            manager->loadImage(benchKey(i), 0, [&](auto image, auto, webimage::CacheKind kind, const std::string&) {
                ++done;
                if (!image || kind != webimage::CacheKind::Disk) ++failed;
            });
        base::RunLoop::main().runUntil([&] { return done == kBenchFiles; }, std::chrono::seconds(120));
        double seconds = secondsSince(start);
        if (failed) std::fprintf(stderr, "%d loads did not come from the disk cache\n", failed);
        return seconds;
    };
    // The peer: the same files read and decoded on as many threads.
    auto peerRun = [&](std::size_t threads) {
        std::atomic<int> next{0};
        std::vector<std::shared_ptr<gfx::Image>> kept(kBenchFiles);
        auto start = SteadyClock::now();
        std::vector<std::thread> workers;
        for (std::size_t t = 0; t < threads; ++t)
            workers.emplace_back([&] {
                for (int i = next++; i < kBenchFiles; i = next++) {
                    std::ifstream in(manager->diskCache().pathForKey(benchKey(i)), std::ios::binary | std::ios::ate);
                    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
                    in.seekg(0);
                    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
                    auto image = gfx::Image::fromData(bytes);
                    if (image) kept[std::size_t(i)] = (*image)->decodedCopy();
                }
            });
        for (auto& worker : workers) worker.join();
        return secondsSince(start);
    };

    libraryRun();  // warms the page cache and the pool
    std::size_t threads = manager->decodeConcurrency();
    peerRun(threads);
    double ours = 1e300, peer = 1e300;
    for (int round = 0; round < 5; ++round) {
        ours = std::min(ours, libraryRun());
        peer = std::min(peer, peerRun(threads));
    }
    std::printf("disk cache into memory: ours %.1f ms, gfx decode on %zu threads %.1f ms (%.0f images/s ours)\n",
                ours * 1e3, threads, peer * 1e3, kBenchFiles / ours);

    // Memory hits: lookups that answer at once.
    std::size_t hits = 0;
    auto hitStart = SteadyClock::now();
    while (secondsSince(hitStart) < 0.5)
        for (int i = 0; i < kBenchFiles; ++i) hits += manager->imageFromMemoryCache(benchKey(i)) != nullptr;
    std::printf("memory hits: %.2f million per second\n", double(hits) / secondsSince(hitStart) / 1e6);

    // Downloads of distinct covers from the stand-in.
    testing_support::StandIn standIn;
    if (standIn.ok()) {
        auto downloader = webimage::ImageManager::create(folder / "downloads");
        constexpr int kDownloads = 300;
        int done = 0, failed = 0;
        auto start = SteadyClock::now();
        for (int i = 0; i < kDownloads; ++i)
            downloader->loadImage(standIn.baseUrl() + "img/cover/" + std::to_string(i) + ".png?w=120&h=120", 0,
                                  [&](auto image, auto, auto, const std::string&) {
                                      ++done;
                                      failed += image == nullptr;
                                  });
        base::RunLoop::main().runUntil([&] { return done == kDownloads; }, std::chrono::seconds(120));
        std::printf("stand-in downloads: %.0f per second (%d of %d failed)\n", done / secondsSince(start), failed,
                    kDownloads);
        standIn.stop();
    } else {
        std::printf("stand-in downloads: not measured (%s)\n", standIn.failure().c_str());
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::printf("RATIO webimage_decode_vs_gfx %.3f\n", ours / peer);
    return 0;
}
