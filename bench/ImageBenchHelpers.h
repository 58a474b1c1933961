#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gfx/Bitmap.h"

// What the image benchmarks share: the best of several timed runs, a
// photo-like JPEG made from a fixed seed, and libjpeg-turbo called directly.
namespace image_bench {

// The shortest of `runs` runs of `work`, in milliseconds.
double bestOf(int runs, const std::function<void()>& work);

// A smooth picture with grain at quality 92, so the file is photo-like
// (about 2 MB at 2000 x 1500); the same bytes for the same size on every run.
std::vector<std::uint8_t> photoLikeJpeg(int width, int height);

// libjpeg-turbo straight into the BGRA rows of a new bitmap, as our decoder does.
gfx::Bitmap libjpegDecode(const std::vector<std::uint8_t>& data);

}  // namespace image_bench
