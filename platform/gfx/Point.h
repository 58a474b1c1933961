#pragma once

namespace gfx {

// A location in a two-dimensional coordinate space, in points unless said otherwise.
struct Point {
    double x = 0;
    double y = 0;

    constexpr Point() = default;
    constexpr Point(double x, double y) : x(x), y(y) {}

    static constexpr Point zero() { return {}; }

    constexpr Point offsetBy(double dx, double dy) const { return {x + dx, y + dy}; }

    constexpr Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    constexpr Point operator-(Point other) const { return {x - other.x, y - other.y}; }
    constexpr Point operator*(double factor) const { return {x * factor, y * factor}; }
    constexpr Point& operator+=(Point other) { return *this = *this + other; }
    constexpr Point& operator-=(Point other) { return *this = *this - other; }
    constexpr bool operator==(const Point&) const = default;
};

} // namespace gfx
