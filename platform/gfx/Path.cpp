#include "platform/gfx/Path.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <limits>
#include <numbers>

namespace gfx {
namespace {

constexpr double kPi = std::numbers::pi;
// Control distance of a cubic that follows a quarter circle of radius 1.
constexpr double kQuarterArcHandle = 0.5522847498307936;

Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

double distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

Point cubicAt(Point p0, Point c1, Point c2, Point p3, double t) {
    double u = 1 - t;
    return {u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
            u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y};
}

// Roots in (0, 1) of the derivative of one coordinate of a cubic: where it turns.
void cubicExtrema(double p0, double c1, double c2, double p3, std::vector<double>& out) {
    double a = -p0 + 3 * c1 - 3 * c2 + p3;
    double b = 2 * (p0 - 2 * c1 + c2);
    double c = c1 - p0;
    auto keep = [&out](double t) {
        if (t > 0 && t < 1) out.push_back(t);
    };
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12) keep(-c / b);
        return;
    }
    double discriminant = b * b - 4 * a * c;
    if (discriminant < 0) return;
    double root = std::sqrt(discriminant);
    keep((-b + root) / (2 * a));
    keep((-b - root) / (2 * a));
}

struct Cubic {
    Point p0, c1, c2, p3;
};

Cubic quadAsCubic(Point p0, Point control, Point end) {
    return {p0, lerp(p0, control, 2.0 / 3), lerp(end, control, 2.0 / 3), end};
}

// The smallest rectangle holding every point added.
struct BoundsOfPoints {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;

    void add(Point p) {
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    Rect rect() const { return {minX, minY, maxX - minX, maxY - minY}; }
};

} // namespace

Path Path::withRect(const Rect& rect) {
    Path path;
    path.addRect(rect);
    return path;
}

Path Path::withOvalInRect(const Rect& rect) {
    Path path;
    path.addOvalInRect(rect);
    return path;
}

Path Path::withRoundedRect(const Rect& rect, double cornerRadius) {
    return withRoundedRect(rect, RectCornerAllCorners, Size(cornerRadius, cornerRadius));
}

Path Path::withRoundedRect(const Rect& rect, unsigned corners, Size radii) {
    Path path;
    path.addRoundedRect(rect, corners, radii);
    return path;
}

Path Path::withArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    Path path;
    path.addArc(center, radius, startAngle, endAngle, clockwise);
    return path;
}

void Path::moveTo(Point point) {
    elements_.push_back({ElementKind::MoveTo, {point, Point(), Point()}});
    currentPoint_ = subpathStart_ = point;
    hasCurrentPoint_ = true;
}

void Path::ensureCurrentPoint(Point fallback) {
    if (!hasCurrentPoint_) moveTo(fallback);
}

void Path::lineTo(Point point) {
    if (!hasCurrentPoint_) return moveTo(point);
    elements_.push_back({ElementKind::LineTo, {point, Point(), Point()}});
    currentPoint_ = point;
}

void Path::quadCurveTo(Point end, Point control) {
    ensureCurrentPoint(control);
    elements_.push_back({ElementKind::QuadCurveTo, {end, control, Point()}});
    currentPoint_ = end;
}

void Path::curveTo(Point end, Point control1, Point control2) {
    ensureCurrentPoint(control1);
    elements_.push_back({ElementKind::CurveTo, {end, control1, control2}});
    currentPoint_ = end;
}

void Path::closePath() {
    if (!hasCurrentPoint_) return;
    elements_.push_back({ElementKind::Close, {subpathStart_, Point(), Point()}});
    currentPoint_ = subpathStart_;
}

void Path::removeAllPoints() {
    elements_.clear();
    hasCurrentPoint_ = false;
    currentPoint_ = subpathStart_ = Point();
}

void Path::append(const Path& other) {
    for (const Element& element : other.elements_) {
        switch (element.kind) {
        case ElementKind::MoveTo: moveTo(element.points[0]); break;
        case ElementKind::LineTo: lineTo(element.points[0]); break;
        case ElementKind::QuadCurveTo: quadCurveTo(element.points[0], element.points[1]); break;
        case ElementKind::CurveTo: curveTo(element.points[0], element.points[1], element.points[2]); break;
        case ElementKind::Close: closePath(); break;
        }
    }
}

void Path::arcSegments(Point center, double radius, double start, double end, bool clockwise) {
    // Screen-clockwise is increasing angle with y pointing down.
    double sweep = end - start;
    if (clockwise) {
        while (sweep < 0) sweep += 2 * kPi;
        if (sweep > 2 * kPi) sweep = std::fmod(sweep, 2 * kPi);
    } else {
        while (sweep > 0) sweep -= 2 * kPi;
        if (sweep < -2 * kPi) sweep = std::fmod(sweep, 2 * kPi);
    }
    int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 2) - 1e-9)));
    double step = sweep / pieces;
    double handle = 4.0 / 3 * std::tan(step / 4) * radius;
    double angle = start;
    for (int i = 0; i < pieces; ++i) {
        double next = angle + step;
        Point from(center.x + radius * std::cos(angle), center.y + radius * std::sin(angle));
        Point to(center.x + radius * std::cos(next), center.y + radius * std::sin(next));
        Point c1(from.x - handle * std::sin(angle), from.y + handle * std::cos(angle));
        Point c2(to.x + handle * std::sin(next), to.y - handle * std::cos(next));
        curveTo(to, c1, c2);
        angle = next;
    }
}

void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    radius = std::abs(radius);
    Point start(center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle));
    lineTo(start);
    if (radius == 0) return;
    arcSegments(center, radius, startAngle, endAngle, clockwise);
}

void Path::addArcTo(Point p1, Point p2, double radius) {
    if (!hasCurrentPoint_) return moveTo(p1);
    Point p0 = currentPoint_;
    Point v1 = p0 - p1;
    Point v2 = p2 - p1;
    double l1 = std::hypot(v1.x, v1.y);
    double l2 = std::hypot(v2.x, v2.y);
    double cross = v1.x * v2.y - v1.y * v2.x;
    if (radius <= 0 || l1 == 0 || l2 == 0 || std::abs(cross) < 1e-12) return lineTo(p1);
    Point u1(v1.x / l1, v1.y / l1);
    Point u2(v2.x / l2, v2.y / l2);
    double cosine = std::clamp(u1.x * u2.x + u1.y * u2.y, -1.0, 1.0);
    double half = std::acos(cosine) / 2;
    double tangentDistance = radius / std::tan(half);
    Point t1 = p1 + u1 * tangentDistance;
    Point t2 = p1 + u2 * tangentDistance;
    Point bisector(u1.x + u2.x, u1.y + u2.y);
    double bl = std::hypot(bisector.x, bisector.y);
    double centerDistance = radius / std::sin(half);
    Point center = p1 + Point(bisector.x / bl, bisector.y / bl) * centerDistance;
    double a1 = std::atan2(t1.y - center.y, t1.x - center.x);
    double a2 = std::atan2(t2.y - center.y, t2.x - center.x);
    // Turning left or right decides the direction around the circle.
    addArc(center, radius, a1, a2, cross < 0);
}

void Path::addRect(const Rect& rect) {
    Rect r = rect.standardized();
    moveTo(r.origin);
    lineTo({r.maxX(), r.minY()});
    lineTo({r.maxX(), r.maxY()});
    lineTo({r.minX(), r.maxY()});
    closePath();
}

void Path::addOvalInRect(const Rect& rect) {
    Rect r = rect.standardized();
    double rx = r.width() / 2, ry = r.height() / 2;
    double hx = rx * kQuarterArcHandle, hy = ry * kQuarterArcHandle;
    Point c = r.center();
    // Starts at the right and turns clockwise on screen, as the platform's ovals do.
    moveTo({c.x + rx, c.y});
    curveTo({c.x, c.y + ry}, {c.x + rx, c.y + hy}, {c.x + hx, c.y + ry});
    curveTo({c.x - rx, c.y}, {c.x - hx, c.y + ry}, {c.x - rx, c.y + hy});
    curveTo({c.x, c.y - ry}, {c.x - rx, c.y - hy}, {c.x - hx, c.y - ry});
    curveTo({c.x + rx, c.y}, {c.x + hx, c.y - ry}, {c.x + rx, c.y - hy});
    closePath();
}

void Path::addRoundedRect(const Rect& rect, unsigned corners, Size radii) {
    Rect r = rect.standardized();
    double rx = std::clamp(radii.width, 0.0, r.width() / 2);
    double ry = std::clamp(radii.height, 0.0, r.height() / 2);
    if (rx <= 0 || ry <= 0) return addRect(r);
    double hx = rx * kQuarterArcHandle, hy = ry * kQuarterArcHandle;
    auto round = [corners](unsigned corner) { return (corners & corner) != 0; };
    // Clockwise from the top-left corner's end.
    moveTo({r.minX() + (round(RectCornerTopLeft) ? rx : 0), r.minY()});
    if (round(RectCornerTopRight)) {
        lineTo({r.maxX() - rx, r.minY()});
        curveTo({r.maxX(), r.minY() + ry}, {r.maxX() - rx + hx, r.minY()}, {r.maxX(), r.minY() + ry - hy});
    } else {
        lineTo({r.maxX(), r.minY()});
    }
    if (round(RectCornerBottomRight)) {
        lineTo({r.maxX(), r.maxY() - ry});
        curveTo({r.maxX() - rx, r.maxY()}, {r.maxX(), r.maxY() - ry + hy}, {r.maxX() - rx + hx, r.maxY()});
    } else {
        lineTo({r.maxX(), r.maxY()});
    }
    if (round(RectCornerBottomLeft)) {
        lineTo({r.minX() + rx, r.maxY()});
        curveTo({r.minX(), r.maxY() - ry}, {r.minX() + rx - hx, r.maxY()}, {r.minX(), r.maxY() - ry + hy});
    } else {
        lineTo({r.minX(), r.maxY()});
    }
    if (round(RectCornerTopLeft)) {
        lineTo({r.minX(), r.minY() + ry});
        curveTo({r.minX() + rx, r.minY()}, {r.minX(), r.minY() + ry - hy}, {r.minX() + rx - hx, r.minY()});
    }
    closePath();
}

Rect Path::controlPointBounds() const {
    if (elements_.empty()) return Rect::zero();
    BoundsOfPoints box;
    auto add = [&box](Point p) { box.add(p); };
    for (const Element& element : elements_) {
        switch (element.kind) {
        case ElementKind::CurveTo: add(element.points[2]); [[fallthrough]];
        case ElementKind::QuadCurveTo: add(element.points[1]); [[fallthrough]];
        case ElementKind::MoveTo:
        case ElementKind::LineTo: add(element.points[0]); break;
        case ElementKind::Close: break;
        }
    }
    return box.rect();
}

Rect Path::bounds() const {
    if (elements_.empty()) return Rect::zero();
    BoundsOfPoints box;
    auto add = [&box](Point p) { box.add(p); };
    Point current;
    auto addCubic = [&](const Cubic& c) {
        std::vector<double> ts;
        cubicExtrema(c.p0.x, c.c1.x, c.c2.x, c.p3.x, ts);
        cubicExtrema(c.p0.y, c.c1.y, c.c2.y, c.p3.y, ts);
        for (double t : ts) add(cubicAt(c.p0, c.c1, c.c2, c.p3, t));
        add(c.p3);
    };
    for (const Element& element : elements_) {
        switch (element.kind) {
        case ElementKind::MoveTo:
        case ElementKind::LineTo: add(element.points[0]); break;
        case ElementKind::QuadCurveTo: addCubic(quadAsCubic(current, element.points[1], element.points[0])); break;
        case ElementKind::CurveTo:
            addCubic({current, element.points[1], element.points[2], element.points[0]});
            break;
        case ElementKind::Close: break;
        }
        current = element.points[0];
    }
    return box.rect();
}

std::vector<std::vector<Point>> Path::flattened(double tolerance) const {
    std::vector<std::vector<Point>> polylines;
    Point current;
    auto addCubic = [&](const Cubic& c) {
        double length = distance(c.p0, c.c1) + distance(c.c1, c.c2) + distance(c.c2, c.p3);
        int steps = std::clamp(static_cast<int>(std::ceil(std::sqrt(length / std::max(tolerance, 1e-3)))), 1, 1000);
        for (int i = 1; i <= steps; ++i) polylines.back().push_back(cubicAt(c.p0, c.c1, c.c2, c.p3, double(i) / steps));
    };
    for (const Element& element : elements_) {
        if (element.kind == ElementKind::MoveTo || polylines.empty()) polylines.push_back({});
        switch (element.kind) {
        case ElementKind::MoveTo:
        case ElementKind::LineTo: polylines.back().push_back(element.points[0]); break;
        case ElementKind::QuadCurveTo: addCubic(quadAsCubic(current, element.points[1], element.points[0])); break;
        case ElementKind::CurveTo:
            addCubic({current, element.points[1], element.points[2], element.points[0]});
            break;
        case ElementKind::Close: polylines.back().push_back(element.points[0]); break;
        }
        current = element.points[0];
    }
    return polylines;
}

bool Path::contains(Point point) const {
    int winding = 0;
    int crossings = 0;
    for (const std::vector<Point>& polyline : flattened(0.05)) {
        if (polyline.size() < 2) continue;
        for (std::size_t i = 0; i < polyline.size(); ++i) {
            // Every subpath counts as closed.
            Point a = polyline[i];
            Point b = polyline[(i + 1) % polyline.size()];
            if ((a.y <= point.y) == (b.y <= point.y)) continue;
            double x = a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (x > point.x) {
                ++crossings;
                winding += b.y > a.y ? 1 : -1;
            }
        }
    }
    return usesEvenOddFillRule ? (crossings % 2) == 1 : winding != 0;
}

Path Path::applying(const AffineTransform& transform) const {
    Path copy = *this;
    copy.apply(transform);
    return copy;
}

void Path::apply(const AffineTransform& transform) {
    for (Element& element : elements_) {
        int count = element.kind == ElementKind::CurveTo ? 3 : element.kind == ElementKind::QuadCurveTo ? 2 : 1;
        for (int i = 0; i < count; ++i) element.points[i] = transform.apply(element.points[i]);
    }
    currentPoint_ = transform.apply(currentPoint_);
    subpathStart_ = transform.apply(subpathStart_);
}

void Path::addToCairo(cairo_t* cairo) const {
    cairo_new_path(cairo);
    Point current;
    for (const Element& element : elements_) {
        const auto& p = element.points;
        switch (element.kind) {
        case ElementKind::MoveTo: cairo_move_to(cairo, p[0].x, p[0].y); break;
        case ElementKind::LineTo: cairo_line_to(cairo, p[0].x, p[0].y); break;
        case ElementKind::QuadCurveTo: {
            Cubic c = quadAsCubic(current, p[1], p[0]);
            cairo_curve_to(cairo, c.c1.x, c.c1.y, c.c2.x, c.c2.y, c.p3.x, c.p3.y);
            break;
        }
        case ElementKind::CurveTo: cairo_curve_to(cairo, p[1].x, p[1].y, p[2].x, p[2].y, p[0].x, p[0].y); break;
        case ElementKind::Close: cairo_close_path(cairo); break;
        }
        current = p[0];
    }
}

void Path::applyStyleToCairo(cairo_t* cairo) const {
    cairo_set_line_width(cairo, lineWidth);
    switch (lineCapStyle) {
    case LineCap::Butt: cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT); break;
    case LineCap::Round: cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND); break;
    case LineCap::Square: cairo_set_line_cap(cairo, CAIRO_LINE_CAP_SQUARE); break;
    }
    switch (lineJoinStyle) {
    case LineJoin::Miter: cairo_set_line_join(cairo, CAIRO_LINE_JOIN_MITER); break;
    case LineJoin::Round: cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND); break;
    case LineJoin::Bevel: cairo_set_line_join(cairo, CAIRO_LINE_JOIN_BEVEL); break;
    }
    cairo_set_miter_limit(cairo, miterLimit);
    // Cairo rejects negative lengths and an all-zero pattern; draw those solid.
    bool usableDash = std::none_of(dashPattern.begin(), dashPattern.end(), [](double d) { return d < 0; }) &&
                      std::any_of(dashPattern.begin(), dashPattern.end(), [](double d) { return d > 0; });
    if (usableDash)
        cairo_set_dash(cairo, dashPattern.data(), static_cast<int>(dashPattern.size()), dashPhase);
    else
        cairo_set_dash(cairo, nullptr, 0, 0);
    cairo_set_fill_rule(cairo, usesEvenOddFillRule ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
}

} // namespace gfx

namespace gfx {

std::optional<Rect> Path::asRect() const {
    // move, three or four lines, optionally a close
    std::vector<Point> points;
    bool closed = false;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        const Element& e = elements_[i];
        if (i == 0) {
            if (e.kind != ElementKind::MoveTo) return std::nullopt;
            points.push_back(e.points[0]);
        } else if (e.kind == ElementKind::LineTo && !closed) {
            points.push_back(e.points[0]);
        } else if (e.kind == ElementKind::Close && !closed) {
            closed = true;
        } else if (e.kind == ElementKind::MoveTo && closed && i + 1 == elements_.size()) {
            // a trailing move after the close leaves the shape as it is
        } else {
            return std::nullopt;
        }
    }
    if (points.size() == 5 && points[4] == points[0]) points.pop_back();
    if (points.size() != 4) return std::nullopt;
    for (std::size_t i = 0; i < 4; ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % 4];
        if (a.x != b.x && a.y != b.y) return std::nullopt;
        if (a == b) return std::nullopt;
    }
    // alternate horizontal and vertical sides
    bool firstHorizontal = points[0].y == points[1].y;
    for (std::size_t i = 0; i < 4; ++i) {
        bool horizontal = points[i].y == points[(i + 1) % 4].y;
        if (horizontal != ((i % 2 == 0) == firstHorizontal)) return std::nullopt;
    }
    double minX = std::min({points[0].x, points[1].x, points[2].x, points[3].x});
    double maxX = std::max({points[0].x, points[1].x, points[2].x, points[3].x});
    double minY = std::min({points[0].y, points[1].y, points[2].y, points[3].y});
    double maxY = std::max({points[0].y, points[1].y, points[2].y, points[3].y});
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

} // namespace gfx
