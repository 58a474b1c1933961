#pragma once

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

typedef struct _cairo cairo_t;

namespace gfx {

class Bitmap;

// A drawing context: a thin layer over a Cairo context with the vocabulary the
// views draw with. Coordinates are in points; the current transform maps them
// to the pixels of the target.
class Context {
public:
    // Draws into `target`, which must outlive the context.
    explicit Context(Bitmap& target);
    // Shares an existing Cairo context (takes its own reference).
    explicit Context(cairo_t* cairo);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context();

    void save();
    void restore();

    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double radians);
    void concat(const AffineTransform& transform);
    AffineTransform transform() const;

    // Intersects the clip with a rectangle in current coordinates.
    void clipToRect(const Rect& rect);
    void clipToRoundedRect(const Rect& rect, double radius);
    // The clip's bounding box in current coordinates.
    Rect clipBounds() const;

    void setFillColor(const Color& color);
    void setStrokeColor(const Color& color);
    void setLineWidth(double width);

    void fillRect(const Rect& rect);
    void fillRoundedRect(const Rect& rect, double radius);
    void strokeRect(const Rect& rect);
    void strokeRoundedRect(const Rect& rect, double radius);
    // Fills the whole clip, replacing what is there (alpha included).
    void clear(const Color& color);

    // Scales the whole bitmap into `destination`.
    void drawBitmap(const Bitmap& bitmap, const Rect& destination, double alpha = 1);

    // Drawing between these two composes as one layer, faded by `alpha` at the end.
    void beginTransparencyLayer();
    void endTransparencyLayer(double alpha);

    // For the text and image layers that call Cairo themselves.
    cairo_t* cairo() const { return cairo_; }

private:
    void roundedRectPath(const Rect& rect, double radius);
    void useColor(const Color& color);

    cairo_t* cairo_ = nullptr;
    Color fillColor_ = Color::blackColor();
    Color strokeColor_ = Color::blackColor();
};

} // namespace gfx
