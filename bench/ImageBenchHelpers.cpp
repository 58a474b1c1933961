#include "ImageBenchHelpers.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <random>

#include <jpeglib.h>

#include "platform/gfx/ImageDecoding.h"

namespace image_bench {

namespace {

double millisecondsOf(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

Timing timingOf(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    Timing timing;
    if (samples.empty()) return timing;
    timing.median = samples[samples.size() / 2];
    timing.low = samples.front();
    timing.high = samples.back();
    return timing;
}

} // namespace

PairedTiming pairedRuns(int rounds, const std::function<void()>& ours, const std::function<void()>& peer) {
    // One unmeasured round each: first-touch page faults and cold caches.
    ours();
    peer();
    std::vector<double> ourSamples, peerSamples;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            ourSamples.push_back(millisecondsOf(ours));
            peerSamples.push_back(millisecondsOf(peer));
        } else {
            peerSamples.push_back(millisecondsOf(peer));
            ourSamples.push_back(millisecondsOf(ours));
        }
    }
    return {timingOf(std::move(ourSamples)), timingOf(std::move(peerSamples))};
}

void printPaired(const char* name, const PairedTiming& timing) {
    std::printf("%s: ours %.2f ms (%.2f-%.2f, spread %.0f%%), peer %.2f ms (%.2f-%.2f, spread %.0f%%)\n", name,
                timing.ours.median, timing.ours.low, timing.ours.high, timing.ours.spread() * 100, timing.peer.median,
                timing.peer.low, timing.peer.high, timing.peer.spread() * 100);
}

std::vector<std::uint8_t> photoLikeJpeg(int width, int height) {
    gfx::Bitmap picture(width, height);
    std::mt19937 random(42);
    std::uint8_t* pixels = picture.mutableData();
    // The diagonal bands widen with the picture, so every size looks alike.
    const int band = 7 * width / 1000;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + std::ptrdiff_t(y) * picture.stride());
        for (int x = 0; x < width; ++x) {
            unsigned noise = random() & 0x3f;
            unsigned r = (x * 255 / width + noise) & 0xff, g = (y * 255 / height + noise) & 0xff,
                     b = ((x + y) / band + noise) & 0xff;
            row[x] = 0xff000000u | r << 16 | g << 8 | b;
        }
    }
    picture.markDirty();
    return *gfx::encodeJpeg(picture, 0.92);
}

gfx::Bitmap libjpegDecode(const std::vector<std::uint8_t>& data, unsigned eighths) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRA;
    cinfo.scale_num = eighths;
    cinfo.scale_denom = 8;
    jpeg_start_decompress(&cinfo);
    gfx::Bitmap out(int(cinfo.output_width), int(cinfo.output_height));
    std::uint8_t* pixels = out.mutableData();
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels + std::ptrdiff_t(cinfo.output_scanline) * out.stride();
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    out.markDirty();
    return out;
}

}  // namespace image_bench
