#include "platform/gfx/AffineTransform.h"

#include <cmath>

namespace gfx {

AffineTransform AffineTransform::translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }

AffineTransform AffineTransform::scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

AffineTransform AffineTransform::rotation(double radians) {
    double cosine = std::cos(radians);
    double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    return {
        a * t.a + b * t.c,
        a * t.b + b * t.d,
        c * t.a + d * t.c,
        c * t.b + d * t.d,
        tx * t.a + ty * t.c + t.tx,
        tx * t.b + ty * t.d + t.ty,
    };
}

AffineTransform AffineTransform::translatedBy(double x, double y) const { return translation(x, y).concat(*this); }

AffineTransform AffineTransform::scaledBy(double sx, double sy) const { return scale(sx, sy).concat(*this); }

AffineTransform AffineTransform::rotatedBy(double radians) const { return rotation(radians).concat(*this); }

std::optional<AffineTransform> AffineTransform::inverted() const {
    double determinant = a * d - b * c;
    if (std::abs(determinant) < 1e-12 || !std::isfinite(determinant)) return std::nullopt;
    double ia = d / determinant;
    double ib = -b / determinant;
    double ic = -c / determinant;
    double id = a / determinant;
    return AffineTransform{ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

} // namespace gfx
