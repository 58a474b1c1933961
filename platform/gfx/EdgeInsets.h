#pragma once

namespace gfx {

// Distances to move each edge of a rectangle inwards (negative values move outwards).
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    constexpr EdgeInsets() = default;
    constexpr EdgeInsets(double top, double left, double bottom, double right)
        : top(top), left(left), bottom(bottom), right(right) {}

    static constexpr EdgeInsets zero() { return {}; }
    static constexpr EdgeInsets uniform(double inset) { return {inset, inset, inset, inset}; }

    constexpr double horizontal() const { return left + right; }
    constexpr double vertical() const { return top + bottom; }

    constexpr bool operator==(const EdgeInsets&) const = default;
};

} // namespace gfx
