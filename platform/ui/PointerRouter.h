#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/base/TimePoint.h"
#include "platform/gfx/Point.h"

namespace ui {

struct PointerEvent;
class Window;

// Sends a screen's pointer input to its windows. A pointer going down goes to
// the front-most visible window (by level, then order) that has an
// interactive view under it; everything that pointer does until it lifts goes
// to the same window, in that window's coordinates.
class PointerRouter {
public:
    // `location` in screen points; `screenWindow` is the host's own window,
    // drawn at the screen's origin even if never made visible.
    void route(const PointerEvent& pointer, const std::shared_ptr<Window>& screenWindow);
    // Cancels the touches of every window a pointer is down in.
    void cancelAll();

    // The window a pointer going down at `screenPoint` reaches.
    static std::shared_ptr<Window> windowAt(gfx::Point screenPoint, const std::shared_ptr<Window>& screenWindow);
    // A screen point in `window`'s own coordinates.
    static gfx::Point pointInWindow(gfx::Point screenPoint, const Window& window, const Window* screenWindow);

private:
    std::map<std::int64_t, std::weak_ptr<Window>> owners_;
};

} // namespace ui
