#pragma once

// Small animated GIFs made in memory for tests: each frame a solid colour.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gfx/Color.h"

namespace testing_gif {

struct Frame {
    gfx::Color color;        // opaque
    int delayHundredths;     // as stored in the file
};

// Null-free: an empty vector when the encoder fails. No loop extension without a count.
std::vector<std::uint8_t> makeGif(int width, int height, const std::vector<Frame>& frames,
                                  std::optional<int> loopCount = 0);

} // namespace testing_gif
