#pragma once

#include <functional>
#include <optional>
#include <memory>
#include <vector>

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/BlendMode.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Gradient.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/Rect.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace gfx {

class Bitmap;
class Image;
class Path;

// How text drawn through a context marks its glyphs: filled (the default) or
// outlined with the line width and join of the context.
enum class TextDrawingMode { Fill, Stroke };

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
    // Intersects the clip with the inside of a path (by the path's fill rule).
    void clipToPath(const Path& path);
    // Limits drawing to where the image, drawn into `rect`, is opaque, in
    // proportion to its alpha. Lasts until the matching restore().
    void clipToMask(const Image& mask, const Rect& rect);
    // The clip's bounding box in current coordinates.
    Rect clipBounds() const;

    void setFillColor(const Color& color);
    const Color& fillColor() const { return state_.back().fillColor; }
    const Color& strokeColor() const { return state_.back().strokeColor; }
    void setStrokeColor(const Color& color);
    void setLineWidth(double width);
    double lineWidth() const;
    // Saved and restored with the state.
    void setLineJoin(LineJoin join);
    LineJoin lineJoin() const { return state_.back().lineJoin; }
    void setTextDrawingMode(TextDrawingMode mode) { state_.back().textDrawingMode = mode; }
    TextDrawingMode textDrawingMode() const { return state_.back().textDrawingMode; }
    // Sampling of scaled images; saved and restored with the state.
    void setInterpolationQuality(InterpolationQuality quality) { state_.back().interpolation = quality; }
    InterpolationQuality interpolationQuality() const { return state_.back().interpolation; }

    // Applies to everything drawn after it; saved and restored with the state.
    void setBlendMode(BlendMode mode);
    BlendMode blendMode() const { return state_.back().blendMode; }
    // Fades everything drawn (0...1); saved and restored with the state.
    void setAlpha(double alpha) { state_.back().alpha = alpha; }
    double alpha() const { return state_.back().alpha; }
    // A blurred copy of each drawing, in `color`, offset and drawn beneath it.
    // Offset and blur are in current units; a clear colour or zero everything turns it off.
    void setShadow(Size offset, double blur, const Color& color);
    // The same in base space: offset and blur in points of the context's base
    // scale (setBaseScale), positive height downwards on the picture, whatever
    // transforms are in force now or applied later.
    void setShadowInBaseSpace(Size offset, double blur, const Color& color);
    // Pixels per point of the target (an image context at 2x sets 2).
    void setBaseScale(double scale) { baseScale_ = scale > 0 ? scale : 1; }
    double baseScale() const { return baseScale_; }
    void clearShadow();
    bool hasShadow() const { return state_.back().shadow.has_value(); }

    void fillPath(const Path& path);
    void strokePath(const Path& path);
    void fillEllipse(const Rect& rect);
    void strokeEllipse(const Rect& rect);
    void strokeLine(Point from, Point to);

    void fillRect(const Rect& rect);
    void fillRoundedRect(const Rect& rect, double radius);
    void strokeRect(const Rect& rect);
    void strokeRoundedRect(const Rect& rect, double radius);
    // Fills the whole clip, replacing what is there (alpha included).
    void clear(const Color& color);

    // Scales the whole bitmap into `destination`.
    void drawBitmap(const Bitmap& bitmap, const Rect& destination, double alpha = 1);
    // Draws an image (orientation, caps and frames' first bitmap honoured)
    // with the context's blend mode, alpha and shadow.
    void drawImage(const Image& image, const Rect& destination);

    // Fills the clip with a gradient along the line start -> end.
    void drawLinearGradient(const Gradient& gradient, Point start, Point end,
                            GradientDrawingOptions options = GradientDrawingOptions::None);
    // Fills the clip with a gradient between two circles.
    void drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius, Point endCenter,
                            double endRadius, GradientDrawingOptions options = GradientDrawingOptions::None);

    // Drawing between these two composes as one layer, faded by `alpha` at the
    // end. Inside, drawing starts plain (normal blend, alpha 1, no shadow); the
    // layer as a whole is composed with the blend mode, alpha and shadow of the
    // state that began it. Layers nest.
    void beginTransparencyLayer();
    void endTransparencyLayer(double alpha = 1);

    // Runs `draw` on the underlying Cairo context with this context's blend
    // mode, alpha and shadow applied around it: for drawing code elsewhere
    // (text) that wants the same treatment.
    void drawWithEffects(const std::function<void(cairo_t*)>& draw);

    // For the text and image layers that call Cairo themselves (whoever asks
    // may paint: see mayHavePainted).
    cairo_t* cairo() const {
        mayHavePainted_ = true;
        return cairo_;
    }
    // False while nothing has been drawn through this context: a renderer can
    // then drop the target unread.
    bool mayHavePainted() const { return mayHavePainted_; }

private:
    void roundedRectPath(const Rect& rect, double radius);
    void useColor(const Color& color);

    struct Shadow {
        Size offset;  // device pixels
        double blur;  // device pixels
        Color color;
    };
    struct Mask;
    struct State {
        Color fillColor = Color::blackColor();
        Color strokeColor = Color::blackColor();
        LineJoin lineJoin = LineJoin::Miter;
        TextDrawingMode textDrawingMode = TextDrawingMode::Fill;
        InterpolationQuality interpolation = InterpolationQuality::Default;
        BlendMode blendMode = BlendMode::Normal;
        double alpha = 1;
        std::optional<Shadow> shadow;
        std::vector<std::shared_ptr<Mask>> masks;  // open mask groups, finished at restore
        int layers = 0;                            // open transparency layers of this state
    };

    void finishMasks(State& state);
    void drawShadow(const Shadow& shadow, const std::function<void(cairo_t*)>& draw);
    // Plus-darker by pixels on image targets; false where it cannot (another
    // kind of target), leaving the caller to approximate.
    bool drawPlusDarker(const std::function<void(cairo_t*)>& draw);

    cairo_t* cairo_ = nullptr;
    double baseScale_ = 1;
    mutable bool mayHavePainted_ = false;
    std::vector<State> state_{State{}};
};

} // namespace gfx
