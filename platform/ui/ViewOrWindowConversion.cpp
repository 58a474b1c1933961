#include "platform/ui/ViewOrWindowConversion.h"

#include "platform/gfx/AffineTransform.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

const View& rootOfView(const View& view) {
    const View* v = &view;
    while (auto parent = v->superview()) v = parent.get();
    return *v;
}

bool isWindowView(const View& view) { return dynamic_cast<const Window*>(&view) != nullptr; }

// From the view's coordinates to the screen's: a window places its tree on
// the screen by its own frame; a tree outside any window stays where it is.
gfx::AffineTransform viewToScreen(const View& view) {
    const View& root = rootOfView(view);
    // Bounds of `view` to the root's bounds, then the root onto the screen.
    gfx::Point o = view.convertPointToView({0, 0}, nullptr);
    gfx::Point ex = view.convertPointToView({1, 0}, nullptr);
    gfx::Point ey = view.convertPointToView({0, 1}, nullptr);
    gfx::AffineTransform map{ex.x - o.x, ex.y - o.y, ey.x - o.x, ey.y - o.y, o.x, o.y};
    if (isWindowView(root)) map = map.concat(root.transformToSuperview());
    return map;
}

} // namespace

gfx::Point convertPointToViewOrWindow(const View& view, gfx::Point point, const View* other) {
    gfx::Point onScreen = viewToScreen(view).apply(point);
    if (!other) {
        if (isWindowView(view)) return onScreen;
        const View& root = rootOfView(view);
        auto back = viewToScreen(root).inverted();
        return back ? back->apply(onScreen) : onScreen;
    }
    auto back = viewToScreen(*other).inverted();
    return back ? back->apply(onScreen) : onScreen;
}

gfx::Point convertPointFromViewOrWindow(const View& view, gfx::Point point, const View* other) {
    gfx::Point onScreen;
    if (other) {
        onScreen = viewToScreen(*other).apply(point);
    } else if (isWindowView(view)) {
        onScreen = point;
    } else {
        onScreen = viewToScreen(rootOfView(view)).apply(point);
    }
    auto back = viewToScreen(view).inverted();
    return back ? back->apply(onScreen) : onScreen;
}

gfx::Rect convertRectToViewOrWindow(const View& view, const gfx::Rect& rect, const View* other) {
    gfx::Rect r = rect.standardized();
    gfx::Point corners[4] = {{r.origin.x, r.origin.y},
                             {r.origin.x + r.size.width, r.origin.y},
                             {r.origin.x, r.origin.y + r.size.height},
                             {r.origin.x + r.size.width, r.origin.y + r.size.height}};
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        gfx::Point p = convertPointToViewOrWindow(view, corners[i], other);
        if (i == 0 || p.x < minX) minX = p.x;
        if (i == 0 || p.y < minY) minY = p.y;
        if (i == 0 || p.x > maxX) maxX = p.x;
        if (i == 0 || p.y > maxY) maxY = p.y;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace ui
