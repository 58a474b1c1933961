#pragma once

#include <optional>

#include "platform/gfx/Point.h"
#include "platform/gfx/Size.h"

namespace gfx {

// A 2-D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(double tx, double ty);
    static AffineTransform scale(double sx, double sy);
    static AffineTransform rotation(double radians);

    bool isIdentity() const { return *this == identity(); }

    // This transform followed by `then`.
    AffineTransform concat(const AffineTransform& then) const;
    AffineTransform translatedBy(double tx, double ty) const;  // translation first, then this
    AffineTransform scaledBy(double sx, double sy) const;      // scaling first, then this
    AffineTransform rotatedBy(double radians) const;           // rotation first, then this
    // Nothing for a transform that squashes the plane onto a line.
    std::optional<AffineTransform> inverted() const;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Sizes are vectors: the translation does not apply.
    Size applyToSize(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }

    bool operator==(const AffineTransform&) const = default;
};

} // namespace gfx
