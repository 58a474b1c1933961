#include "platform/ui/TransformParts.h"

#include <cmath>

namespace ui {

TransformParts TransformParts::of(const Transform3D& t) {
    TransformParts parts;
    parts.scaleX = std::hypot(t.m11, t.m12);
    parts.rotation = parts.scaleX > 0 ? std::atan2(t.m12, t.m11) : 0;
    double c = std::cos(parts.rotation), s = std::sin(parts.rotation);
    parts.shear = t.m21 * c + t.m22 * s;
    parts.scaleY = -t.m21 * s + t.m22 * c;
    parts.translateX = t.m41;
    parts.translateY = t.m42;
    return parts;
}

Transform3D TransformParts::rebuilt(const Transform3D& base) const {
    double c = std::cos(rotation), s = std::sin(rotation);
    Transform3D t = base;
    t.m11 = scaleX * c;
    t.m12 = scaleX * s;
    t.m21 = shear * c - scaleY * s;
    t.m22 = shear * s + scaleY * c;
    t.m41 = translateX;
    t.m42 = translateY;
    return t;
}

} // namespace ui
