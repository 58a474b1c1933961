#pragma once

#include <string>

#include "platform/gfx/EdgeInsets.h"
#include "platform/gfx/Point.h"
#include "platform/gfx/Size.h"

namespace gfx {

struct AffineTransform;

// An origin and a size. A rectangle with a negative width or height describes
// the same area as its standardized form; every operation below works on that
// form, so callers never need to normalise first.
struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point origin, Size size) : origin(origin), size(size) {}
    constexpr Rect(double x, double y, double width, double height) : origin(x, y), size(width, height) {}

    static constexpr Rect zero() { return {}; }

    double minX() const;
    double midX() const;
    double maxX() const;
    double minY() const;
    double midY() const;
    double maxY() const;
    double width() const;   // never negative
    double height() const;  // never negative
    Point center() const { return {midX(), midY()}; }

    // Same area with a non-negative width and height.
    Rect standardized() const;
    // No area: zero extent on either axis.
    bool isEmpty() const;

    Rect offsetBy(double dx, double dy) const;
    // Moves the left and right edges in by dx and the top and bottom edges in by dy.
    // A rectangle that would turn inside out becomes empty at its centre.
    Rect insetBy(double dx, double dy) const;
    Rect inset(const EdgeInsets& insets) const;

    // The overlap of two rectangles, or Rect::zero() when they do not overlap.
    Rect intersection(const Rect& other) const;
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    Rect unionWith(const Rect& other) const;
    bool intersects(const Rect& other) const;

    // Half-open: the minimum edges are inside, the maximum edges are not.
    bool contains(Point point) const;
    bool contains(const Rect& other) const;

    // The smallest rectangle with whole-number edges that holds this one.
    Rect integral() const;

    // The bounding box of this rectangle after the transform.
    Rect applying(const AffineTransform& transform) const;

    std::string description() const;

    constexpr bool operator==(const Rect&) const = default;
};

} // namespace gfx
