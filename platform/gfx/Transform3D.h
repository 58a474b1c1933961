#pragma once

#include <optional>

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Point.h"

namespace gfx {

// A 4 × 4 transform of homogeneous points, laid out as the layer model does:
// a point is a row vector (x, y, z, 1) multiplied on the left, so m41...m43
// translate and m34 adds perspective (typically -1 / eye distance).
struct Transform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static constexpr Transform3D identity() { return {}; }
    static Transform3D translation(double tx, double ty, double tz = 0);
    static Transform3D scale(double sx, double sy, double sz = 1);
    // Turns by `radians` about the axis (x, y, z); a zero axis gives identity.
    static Transform3D rotation(double radians, double x, double y, double z);
    static Transform3D fromAffine(const AffineTransform& transform);
    // Identity with m34 = -1 / distance (no perspective for a distance of 0).
    static Transform3D perspective(double eyeDistance);

    bool isIdentity() const { return *this == identity(); }
    // Only x and y are touched, without perspective: an AffineTransform says it all.
    bool isAffine() const;
    // The x/y part (m11, m12, m21, m22, m41, m42).
    AffineTransform affine() const;

    // This transform followed by `then`.
    Transform3D concat(const Transform3D& then) const;
    Transform3D translatedBy(double tx, double ty, double tz = 0) const;  // translation first, then this
    Transform3D scaledBy(double sx, double sy, double sz = 1) const;
    Transform3D rotatedBy(double radians, double x, double y, double z) const;
    // Nothing for a singular matrix.
    std::optional<Transform3D> inverted() const;

    // The point (x, y, 0) mapped and projected back onto the plane; nothing
    // when it lands at or behind the eye (w <= 0).
    std::optional<Point> project(Point point) const;

    bool operator==(const Transform3D&) const = default;
};

} // namespace gfx
