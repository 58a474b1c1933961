#pragma once

#include <vector>

#include "platform/gfx/Color.h"

namespace gfx {

// Where a gradient keeps painting past its ends (bit set).
enum class GradientDrawingOptions : unsigned {
    None = 0,
    DrawsBeforeStartLocation = 1u << 0,
    DrawsAfterEndLocation = 1u << 1,
    DrawsBoth = 3,
};

constexpr bool hasOption(GradientDrawingOptions options, GradientDrawingOptions option) {
    return (static_cast<unsigned>(options) & static_cast<unsigned>(option)) != 0;
}

// Colours at locations 0...1 along a gradient.
struct Gradient {
    struct Stop {
        double location = 0;
        Color color;
    };
    std::vector<Stop> stops;

    Gradient() = default;
    explicit Gradient(std::vector<Stop> stops) : stops(std::move(stops)) {}
    // Colours spread evenly when no locations are given (or their count differs).
    static Gradient withColors(const std::vector<Color>& colors, const std::vector<double>& locations = {});
};

} // namespace gfx
