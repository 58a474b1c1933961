#include "platform/gfx/Transform3D.h"

#include <array>
#include <cmath>

namespace gfx {
namespace {

using Matrix = std::array<double, 16>;

Matrix toArray(const Transform3D& t) {
    return {t.m11, t.m12, t.m13, t.m14, t.m21, t.m22, t.m23, t.m24,
            t.m31, t.m32, t.m33, t.m34, t.m41, t.m42, t.m43, t.m44};
}

Transform3D fromArray(const Matrix& m) {
    return {m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12], m[13], m[14], m[15]};
}

} // namespace

Transform3D Transform3D::translation(double tx, double ty, double tz) {
    Transform3D t;
    t.m41 = tx, t.m42 = ty, t.m43 = tz;
    return t;
}

Transform3D Transform3D::scale(double sx, double sy, double sz) {
    Transform3D t;
    t.m11 = sx, t.m22 = sy, t.m33 = sz;
    return t;
}

Transform3D Transform3D::rotation(double radians, double x, double y, double z) {
    double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0) return identity();
    x /= length, y /= length, z /= length;
    double c = std::cos(radians), s = std::sin(radians), k = 1 - c;
    // Row-vector form of the axis-angle rotation (the transpose of the column form).
    Transform3D t;
    t.m11 = c + x * x * k, t.m12 = x * y * k + z * s, t.m13 = x * z * k - y * s;
    t.m21 = y * x * k - z * s, t.m22 = c + y * y * k, t.m23 = y * z * k + x * s;
    t.m31 = z * x * k + y * s, t.m32 = z * y * k - x * s, t.m33 = c + z * z * k;
    return t;
}

Transform3D Transform3D::fromAffine(const AffineTransform& a) {
    Transform3D t;
    t.m11 = a.a, t.m12 = a.b, t.m21 = a.c, t.m22 = a.d, t.m41 = a.tx, t.m42 = a.ty;
    return t;
}

Transform3D Transform3D::perspective(double eyeDistance) {
    Transform3D t;
    if (eyeDistance != 0) t.m34 = -1 / eyeDistance;
    return t;
}

bool Transform3D::isAffine() const {
    return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1 && m34 == 0 &&
           m43 == 0 && m44 == 1;
}

AffineTransform Transform3D::affine() const { return {m11, m12, m21, m22, m41, m42}; }

Transform3D Transform3D::concat(const Transform3D& then) const {
    Matrix a = toArray(*this), b = toArray(then), r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = sum;
        }
    return fromArray(r);
}

Transform3D Transform3D::translatedBy(double tx, double ty, double tz) const {
    return translation(tx, ty, tz).concat(*this);
}

Transform3D Transform3D::scaledBy(double sx, double sy, double sz) const { return scale(sx, sy, sz).concat(*this); }

Transform3D Transform3D::rotatedBy(double radians, double x, double y, double z) const {
    return rotation(radians, x, y, z).concat(*this);
}

std::optional<Transform3D> Transform3D::inverted() const {
    // Gauss-Jordan with partial pivoting.
    Matrix a = toArray(*this), inv{};
    for (int i = 0; i < 4; ++i) inv[i * 5] = 1;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row)
            if (std::abs(a[row * 4 + col]) > std::abs(a[pivot * 4 + col])) pivot = row;
        if (std::abs(a[pivot * 4 + col]) < 1e-12) return std::nullopt;
        for (int k = 0; k < 4; ++k) {
            std::swap(a[col * 4 + k], a[pivot * 4 + k]);
            std::swap(inv[col * 4 + k], inv[pivot * 4 + k]);
        }
        double d = a[col * 4 + col];
        for (int k = 0; k < 4; ++k) a[col * 4 + k] /= d, inv[col * 4 + k] /= d;
        for (int row = 0; row < 4; ++row) {
            if (row == col) continue;
            double f = a[row * 4 + col];
            for (int k = 0; k < 4; ++k) a[row * 4 + k] -= f * a[col * 4 + k], inv[row * 4 + k] -= f * inv[col * 4 + k];
        }
    }
    return fromArray(inv);
}

std::optional<Point> Transform3D::project(Point p) const {
    double x = p.x * m11 + p.y * m21 + m41;
    double y = p.x * m12 + p.y * m22 + m42;
    double w = p.x * m14 + p.y * m24 + m44;
    if (w <= 1e-12) return std::nullopt;
    return Point(x / w, y / w);
}

} // namespace gfx
