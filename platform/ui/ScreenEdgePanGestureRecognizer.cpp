#include "platform/ui/ScreenEdgePanGestureRecognizer.h"

#include <cmath>

#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace ui {

bool ScreenEdgePanGestureRecognizer::acceptsFirstTouch(const Touch& touch) const {
    auto window = touch.window();
    if (!window) return false;
    gfx::Rect b = window->bounds();
    gfx::Point p = touch.locationInWindow();
    touchedEdges_ = 0;
    if (p.x - b.origin.x <= kEdgeWidth) touchedEdges_ |= RectEdge::Left;
    if (b.maxX() - p.x <= kEdgeWidth) touchedEdges_ |= RectEdge::Right;
    if (p.y - b.origin.y <= kEdgeWidth) touchedEdges_ |= RectEdge::Top;
    if (b.maxY() - p.y <= kEdgeWidth) touchedEdges_ |= RectEdge::Bottom;
    touchedEdges_ &= edges_;
    return touchedEdges_ != 0;
}

bool ScreenEdgePanGestureRecognizer::shouldBeginWithMovement(gfx::Point delta) const {
    bool horizontal = std::abs(delta.x) >= std::abs(delta.y);
    if (horizontal) {
        if ((touchedEdges_ & RectEdge::Left) && delta.x > 0) return true;
        if ((touchedEdges_ & RectEdge::Right) && delta.x < 0) return true;
    } else {
        if ((touchedEdges_ & RectEdge::Top) && delta.y > 0) return true;
        if ((touchedEdges_ & RectEdge::Bottom) && delta.y < 0) return true;
    }
    return false;
}

} // namespace ui
