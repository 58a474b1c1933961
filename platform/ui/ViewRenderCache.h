#pragma once

#include <memory>
#include <optional>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

namespace ui {

// What the compositor keeps of a view between frames: the picture its draw()
// made, and its blurred shadow.
struct ViewRenderCache {
    // What draw() painted, at `contentScale`; nothing for views that do not draw.
    std::optional<gfx::Bitmap> content;
    double contentScale = 0;
    gfx::Size contentSize;
    // The part of the bounds `content` shows: all of them, except for views too
    // large to keep whole, which keep the part last on screen.
    gfx::Rect contentArea;
    // Set once a view turns out to keep the default draw(): no picture needed.
    bool drawsNothing = false;
    // Whether draw() has run before: a first run of a large view may well
    // paint nothing (a container) and gets a canvas that costs nothing unused.
    bool drawnBefore = false;

    // The blurred shadow shape and what it was made for.
    std::optional<gfx::Bitmap> shadow;
    gfx::Rect shadowRect;  // where the shadow bitmap goes, bounds coordinates (before the offset)
    std::size_t shadowKey = 0;
};

} // namespace ui
