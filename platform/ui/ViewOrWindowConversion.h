#pragma once

#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"

namespace ui {

class View;

// Conversion between two views that may lie in different windows: through
// the first view's window, the screen, the other window and the other view.
// A null `other` means the view's window (for a window itself: the screen).
gfx::Point convertPointToViewOrWindow(const View& view, gfx::Point point, const View* other);
gfx::Point convertPointFromViewOrWindow(const View& view, gfx::Point point, const View* other);
gfx::Rect convertRectToViewOrWindow(const View& view, const gfx::Rect& rect, const View* other);

} // namespace ui
