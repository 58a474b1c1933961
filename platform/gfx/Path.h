#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Size.h"

typedef struct _cairo cairo_t;

namespace gfx {

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

// Corners of a rectangle, as a bit set (values as the phone platform numbers them).
enum RectCorner : unsigned {
    RectCornerTopLeft = 1u << 0,
    RectCornerTopRight = 1u << 1,
    RectCornerBottomLeft = 1u << 2,
    RectCornerBottomRight = 1u << 3,
    RectCornerAllCorners = ~0u,
};

// A shape made of straight and curved segments, with the stroke settings it is
// drawn with. A value: copies are independent. Arcs and ellipses are stored as
// cubic curves, so every path is a list of move, line, quad, curve and close.
class Path {
public:
    enum class ElementKind : std::uint8_t { MoveTo, LineTo, QuadCurveTo, CurveTo, Close };
    struct Element {
        ElementKind kind;
        // End point first; then the control point(s) for curves.
        std::array<Point, 3> points;

        bool operator==(const Element&) const = default;
    };

    Path() = default;

    static Path withRect(const Rect& rect);
    static Path withOvalInRect(const Rect& rect);
    static Path withRoundedRect(const Rect& rect, double cornerRadius);
    // Rounds only `corners` (RectCorner bits), each with an ellipse of `radii`.
    static Path withRoundedRect(const Rect& rect, unsigned corners, Size radii);
    static Path withArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);

    void moveTo(Point point);
    // Without a current point, these start a new subpath at `point` instead.
    void lineTo(Point point);
    void quadCurveTo(Point end, Point control);
    void curveTo(Point end, Point control1, Point control2);
    // Angles in radians from the +x axis; clockwise as seen on screen (y down).
    // Joins the arc's start to the current point with a line, if there is one.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    // An arc of `radius` tangent to the lines (current point -> p1) and (p1 -> p2).
    void addArcTo(Point p1, Point p2, double radius);
    void addRect(const Rect& rect);
    void addOvalInRect(const Rect& rect);
    void addRoundedRect(const Rect& rect, unsigned corners, Size radii);
    void closePath();
    void append(const Path& other);
    void removeAllPoints();

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }
    // Nothing until a subpath starts.
    bool hasCurrentPoint() const { return hasCurrentPoint_; }
    Point currentPoint() const { return currentPoint_; }

    // The tight box around the curve (not its control points); zero when empty.
    Rect bounds() const;
    // The rectangle when the path is exactly one axis-aligned rectangle.
    std::optional<Rect> asRect() const;
    // The box around every point including control points.
    Rect controlPointBounds() const;
    // Inside by the path's fill rule; open subpaths count as closed.
    bool contains(Point point) const;
    // A copy with every point mapped.
    Path applying(const AffineTransform& transform) const;
    void apply(const AffineTransform& transform);
    // A polyline approximation of each subpath, within `tolerance`.
    std::vector<std::vector<Point>> flattened(double tolerance = 0.1) const;

    bool usesEvenOddFillRule = false;
    double lineWidth = 1;
    LineCap lineCapStyle = LineCap::Butt;
    LineJoin lineJoinStyle = LineJoin::Miter;
    double miterLimit = 10;
    double flatness = 0.6;
    std::vector<double> dashPattern;
    double dashPhase = 0;

    void setLineDash(std::vector<double> pattern, double phase) {
        dashPattern = std::move(pattern);
        dashPhase = phase;
    }

    // Replaces the Cairo context's current path with this one (geometry only).
    void addToCairo(cairo_t* cairo) const;
    // Sets the Cairo context's stroke and fill-rule settings from this path.
    void applyStyleToCairo(cairo_t* cairo) const;

    bool operator==(const Path&) const = default;

private:
    void ensureCurrentPoint(Point fallback);
    void arcSegments(Point center, double radius, double start, double end, bool clockwise);

    std::vector<Element> elements_;
    Point currentPoint_;
    Point subpathStart_;
    bool hasCurrentPoint_ = false;
};

} // namespace gfx
