#pragma once

namespace gfx {

// A width and a height, in points unless said otherwise.
struct Size {
    double width = 0;
    double height = 0;

    constexpr Size() = default;
    constexpr Size(double width, double height) : width(width), height(height) {}

    static constexpr Size zero() { return {}; }

    // True when there is no area to draw into.
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }

    constexpr Size operator*(double factor) const { return {width * factor, height * factor}; }
    constexpr bool operator==(const Size&) const = default;
};

} // namespace gfx
