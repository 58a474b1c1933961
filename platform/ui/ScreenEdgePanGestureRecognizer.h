#pragma once

#include "platform/ui/PanGestureRecognizer.h"

namespace ui {

// Bits of the screen's edges.
using RectEdges = unsigned;
struct RectEdge {
    static constexpr RectEdges Top = 1u << 0;
    static constexpr RectEdges Left = 1u << 1;
    static constexpr RectEdges Bottom = 1u << 2;
    static constexpr RectEdges Right = 1u << 3;
    static constexpr RectEdges All = 0xf;
};

// A pan that starts within kEdgeWidth points of one of the chosen edges of
// the window and moves away from it (a back swipe).
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
public:
    static constexpr double kEdgeWidth = 20;  // points

    RectEdges edges() const { return edges_; }
    void setEdges(RectEdges edges) { edges_ = edges; }

protected:
    bool acceptsFirstTouch(const Touch& touch) const override;
    bool shouldBeginWithMovement(gfx::Point delta) const override;

private:
    RectEdges edges_ = 0;
    mutable RectEdges touchedEdges_ = 0;  // the chosen edges the touch began at
};

} // namespace ui
