#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/LayerState.h"

typedef struct _cairo cairo_t;

namespace ui {

class View;

// Paints view trees with Cairo: shadow, background, contents, drawn content,
// subviews (by zPosition), border, then opacity, mask and transitions; views
// turned in depth are drawn through a projective map. What a view draws and
// its blurred shadow are kept in the view's render cache between frames.
class LayerRenderer {
public:
    // `scale`: device pixels per point of the target.
    explicit LayerRenderer(double scale) : scale_(scale > 0 ? scale : 1) {}

    // Draws `view` as a subview: the context is in its superview's bounds
    // coordinates; `dirty` (same coordinates) limits what is visited.
    void drawLayer(View& view, cairo_t* cairo, const gfx::Rect& dirty, bool presentation = true);
    // Draws the view's own look and subtree; the context is in its bounds coordinates.
    void drawContents(View& view, const LayerState& state, cairo_t* cairo, const gfx::Rect& dirty,
                      bool presentation = true);

    // The view and its subtree in its bounds, at the renderer's scale.
    gfx::Bitmap renderView(View& view, bool presentation);

private:
    void drawOwnLook(View& view, const LayerState& state, cairo_t* cairo, bool presentation);
    void drawShadow(View& view, const LayerState& state, cairo_t* cairo);
    void drawImage(View& view, const LayerState& state, cairo_t* cairo, double alpha = 1);
    // Whether the view shows its picture only (no subviews, background,
    // border, shadow or drawing of its own), so its opacity can go on the paint.
    static bool drawsLoneImage(View& view, const LayerState& state);
    void drawDrawnContent(View& view, const LayerState& state, cairo_t* cairo);
    // The subviews that show in `dirty`, back to front: from the frontmost one
    // that hides all of the area they are drawn in (or from the first).
    struct VisibleSubviews {
        std::vector<std::shared_ptr<View>> ordered;
        std::size_t first = 0;
        bool hideAll = false;  // the first of them hides the whole area
        gfx::Rect area;
    };
    static VisibleSubviews visibleSubviews(View& view, const LayerState& state, const gfx::Rect& dirty);
    void drawSubviews(View& view, const LayerState& state, cairo_t* cairo, const VisibleSubviews& visible,
                      bool presentation);
    void drawBorder(View& view, const LayerState& state, cairo_t* cairo);
    void composeTransition(View& view, const LayerState& state, cairo_t* cairo, void* newLook);
    void drawProjectedSubtree(View& view, const LayerState& state, const Transform3D& toSuperview, cairo_t* cairo,
                              const gfx::Rect& dirty, bool presentation);

    double scale_;
};

// Adds the outline of `rect` with `radius` on the corners named (gfx::RectCorner bits) to the Cairo path.
void addRoundedRectPath(cairo_t* cairo, const gfx::Rect& rect, double radius, unsigned corners);

// Draws `source` (pixels at `sourceScale` per point, covering `sourceRect` in
// layer coordinates) through the projective `layerToUser` into the context.
void drawProjected(cairo_t* cairo, const gfx::Bitmap& source, double sourceScale, const gfx::Rect& sourceRect,
                   const Transform3D& layerToUser, double alpha = 1);

} // namespace ui
