#include "platform/ui/LayerGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace ui {

Transform3D layerToSuperview(const LayerState& s) {
    const gfx::Rect& b = s.bounds;
    return Transform3D::translation(-b.origin.x - s.anchorPoint.x * b.size.width,
                                    -b.origin.y - s.anchorPoint.y * b.size.height)
        .concat(s.transform)
        .concat(Transform3D::translation(s.position.x, s.position.y));
}

gfx::Rect layerRectInSuperview(const LayerState& state, const gfx::Rect& rect) {
    Transform3D map = layerToSuperview(state);
    if (map.isAffine()) return rect.applying(map.affine());
    const gfx::Point corners[] = {rect.origin, {rect.maxX(), rect.minY()}, {rect.minX(), rect.maxY()},
                                  {rect.maxX(), rect.maxY()}};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (gfx::Point corner : corners) {
        auto p = map.project(corner);
        if (!p) return {-1e6, -1e6, 2e6, 2e6};
        minX = std::min(minX, p->x);
        minY = std::min(minY, p->y);
        maxX = std::max(maxX, p->x);
        maxY = std::max(maxY, p->y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

gfx::Rect contentModeRect(ContentMode mode, gfx::Size image, const gfx::Rect& b) {
    double w = image.width, h = image.height;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw: return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        if (w <= 0 || h <= 0) return b;
        double sx = b.size.width / w, sy = b.size.height / h;
        // Fit takes the smaller ratio (never overflows), fill the larger (always covers).
        double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        return {b.midX() - w * s / 2, b.midY() - h * s / 2, w * s, h * s};
    }
    case ContentMode::Center: return {b.midX() - w / 2, b.midY() - h / 2, w, h};
    case ContentMode::Top: return {b.midX() - w / 2, b.minY(), w, h};
    case ContentMode::Bottom: return {b.midX() - w / 2, b.maxY() - h, w, h};
    case ContentMode::Left: return {b.minX(), b.midY() - h / 2, w, h};
    case ContentMode::Right: return {b.maxX() - w, b.midY() - h / 2, w, h};
    case ContentMode::TopLeft: return {b.minX(), b.minY(), w, h};
    case ContentMode::TopRight: return {b.maxX() - w, b.minY(), w, h};
    case ContentMode::BottomLeft: return {b.minX(), b.maxY() - h, w, h};
    case ContentMode::BottomRight: return {b.maxX() - w, b.maxY() - h, w, h};
    }
    return b;
}

gfx::Rect ownLayerExtent(const View& view, const LayerState& s) {
    gfx::Rect extent = s.bounds;
    if (s.contents && !view.clipsToBounds())
        extent = extent.unionWith(contentModeRect(view.contentMode(), s.contents->size(), s.bounds));
    if (s.shadowOpacity > 0 && s.shadowColor.alpha > 0) {
        gfx::Rect shape = view.shadowPath() ? view.shadowPath()->bounds() : s.bounds;
        // A blur reaches about twice its radius (three box passes); round up.
        double reach = std::ceil(s.shadowRadius * 2) + 1;
        extent = extent.unionWith(
            shape.offsetBy(s.shadowOffset.width, s.shadowOffset.height).insetBy(-reach, -reach));
    }
    if (s.transitionProgress >= 0) {
        // A flip turns the look in perspective (the eye twice the long side
        // away): the near side grows by up to a third about the middle.
        double reach = std::ceil(std::max(s.bounds.size.width, s.bounds.size.height) / 6) + 1;
        extent = extent.unionWith(s.bounds.insetBy(-reach, -reach));
    }
    return extent;
}

gfx::Rect layerExtent(const View& view, const LayerState& s) {
    gfx::Rect extent = ownLayerExtent(view, s);
    if (view.clipsToBounds()) return extent;
    for (const auto& subview : view.subviews()) {
        if (subview->hidden()) continue;
        extent = extent.unionWith(layerRectInSuperview(subview->modelState(), subview->visibleExtent()));
    }
    return extent;
}

} // namespace ui
