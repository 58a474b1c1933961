#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gfx/Bitmap.h"

// What the image benchmarks share: paired timed runs, a photo-like JPEG made
// from a fixed seed, and libjpeg-turbo called directly.
namespace image_bench {

// Milliseconds of one side over several rounds.
struct Timing {
    double median = 0, low = 0, high = 0;
    // The spread of the rounds, as a share of the median.
    double spread() const { return median > 0 ? (high - low) / median : 0; }
};

struct PairedTiming {
    Timing ours, peer;
};

// `rounds` rounds of `ours` then `peer` (the other order every second round,
// so neither side always runs on a warmer cache or a quieter moment); the
// medians are what a loaded machine cannot move much.
PairedTiming pairedRuns(int rounds, const std::function<void()>& ours, const std::function<void()>& peer);

// "name: ours 1.23 ms (1.20-1.40), peer ..." and the ratio's spread.
void printPaired(const char* name, const PairedTiming& timing);

// A smooth picture with grain at quality 92, so the file is photo-like
// (about 2 MB at 2000 x 1500); the same bytes for the same size on every run.
std::vector<std::uint8_t> photoLikeJpeg(int width, int height);

// libjpeg-turbo straight into the BGRA rows of a new bitmap, as our decoder
// does, at the DCT scale `eighths`/8 (8: the whole picture).
gfx::Bitmap libjpegDecode(const std::vector<std::uint8_t>& data, unsigned eighths = 8);

}  // namespace image_bench
