#include "platform/gfx/Rect.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "platform/gfx/AffineTransform.h"

namespace gfx {

double Rect::minX() const { return std::min(origin.x, origin.x + size.width); }
double Rect::maxX() const { return std::max(origin.x, origin.x + size.width); }
double Rect::midX() const { return origin.x + size.width / 2; }
double Rect::minY() const { return std::min(origin.y, origin.y + size.height); }
double Rect::maxY() const { return std::max(origin.y, origin.y + size.height); }
double Rect::midY() const { return origin.y + size.height / 2; }
double Rect::width() const { return std::abs(size.width); }
double Rect::height() const { return std::abs(size.height); }

Rect Rect::standardized() const { return {minX(), minY(), width(), height()}; }

bool Rect::isEmpty() const { return width() <= 0 || height() <= 0; }

Rect Rect::offsetBy(double dx, double dy) const { return {origin.offsetBy(dx, dy), size}; }

Rect Rect::insetBy(double dx, double dy) const { return inset({dy, dx, dy, dx}); }

Rect Rect::inset(const EdgeInsets& insets) const {
    Rect r = standardized();
    double width = r.size.width - insets.horizontal();
    double height = r.size.height - insets.vertical();
    double x = r.origin.x + insets.left;
    double y = r.origin.y + insets.top;
    if (width < 0) {
        x = r.origin.x + insets.left + width / 2;
        width = 0;
    }
    if (height < 0) {
        y = r.origin.y + insets.top + height / 2;
        height = 0;
    }
    return {x, y, width, height};
}

Rect Rect::intersection(const Rect& other) const {
    double left = std::max(minX(), other.minX());
    double right = std::min(maxX(), other.maxX());
    double top = std::max(minY(), other.minY());
    double bottom = std::min(maxY(), other.maxY());
    if (right <= left || bottom <= top) return zero();
    return {left, top, right - left, bottom - top};
}

Rect Rect::unionWith(const Rect& other) const {
    if (other.isEmpty()) return standardized();
    if (isEmpty()) return other.standardized();
    double left = std::min(minX(), other.minX());
    double top = std::min(minY(), other.minY());
    double right = std::max(maxX(), other.maxX());
    double bottom = std::max(maxY(), other.maxY());
    return {left, top, right - left, bottom - top};
}

bool Rect::intersects(const Rect& other) const { return !intersection(other).isEmpty(); }

bool Rect::contains(Point point) const {
    return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
}

bool Rect::contains(const Rect& other) const {
    if (other.isEmpty()) return false;
    return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() && other.maxY() <= maxY();
}

Rect Rect::integral() const {
    if (isEmpty()) return {std::floor(minX()), std::floor(minY()), 0, 0};
    double left = std::floor(minX());
    double top = std::floor(minY());
    return {left, top, std::ceil(maxX()) - left, std::ceil(maxY()) - top};
}

Rect Rect::applying(const AffineTransform& transform) const {
    const Point corners[] = {
        transform.apply({minX(), minY()}),
        transform.apply({maxX(), minY()}),
        transform.apply({minX(), maxY()}),
        transform.apply({maxX(), maxY()}),
    };
    double left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const Point& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

std::string Rect::description() const {
    return fmt::format("{{{{{}, {}}}, {{{}, {}}}}}", origin.x, origin.y, size.width, size.height);
}

} // namespace gfx
