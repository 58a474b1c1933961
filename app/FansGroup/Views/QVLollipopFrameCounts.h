#pragma once

#include <cstdint>

// The lollipops each frame of a held sponsor button stands for: the control
// reports it and the skin generator draws it on the frame's picture.
constexpr std::uint64_t lollipopCountForFrame(std::uint64_t index) {
    if (index <= 19) return index + 1;
    if (index == 20) return 20;
    if (index <= 22) return 30;
    if (index <= 24) return 40;
    if (index <= 27) return 50;
    if (index <= 30) return 60;
    if (index <= 36) return 80;
    if (index <= 39) return 90;
    return 100;
}
