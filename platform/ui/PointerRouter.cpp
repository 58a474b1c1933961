#include "platform/ui/PointerRouter.h"

#include <algorithm>
#include <vector>

#include "platform/ui/PointerEvent.h"
#include "platform/ui/Window.h"

namespace ui {

gfx::Point PointerRouter::pointInWindow(gfx::Point screenPoint, const Window& window, const Window* screenWindow) {
    // As the compositor places them: the screen's window at the origin, others at their frame.
    gfx::Point place = &window == screenWindow ? gfx::Point{} : window.frame().origin;
    gfx::Point origin = window.bounds().origin;
    return {screenPoint.x - place.x + origin.x, screenPoint.y - place.y + origin.y};
}

std::shared_ptr<Window> PointerRouter::windowAt(gfx::Point screenPoint, const std::shared_ptr<Window>& screenWindow) {
    auto windows = Window::windowsOnScreen(screenWindow);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const auto& window = *it;
        if (window->hidden()) continue;
        if (window->hitTest(pointInWindow(screenPoint, *window, screenWindow.get()))) return window;
    }
    return nullptr;
}

void PointerRouter::route(const PointerEvent& pointer, const std::shared_ptr<Window>& screenWindow) {
    std::shared_ptr<Window> target;
    if (pointer.kind == PointerEvent::Kind::Down) {
        // A pointer that went down again without lifting leaves its old window first.
        if (auto old = owners_.find(pointer.pointerId); old != owners_.end()) {
            if (auto window = old->second.lock())
                window->handlePointerEvent({PointerEvent::Kind::Cancel, {}, pointer.timestamp, pointer.pointerId});
            owners_.erase(old);
        }
        target = windowAt(pointer.location, screenWindow);
        if (!target) return;
        owners_[pointer.pointerId] = target;
    } else {
        auto owner = owners_.find(pointer.pointerId);
        if (owner == owners_.end()) return;
        target = owner->second.lock();
        if (pointer.kind != PointerEvent::Kind::Move) owners_.erase(owner);
        if (!target) return;
    }
    PointerEvent local = pointer;
    local.location = pointInWindow(pointer.location, *target, screenWindow.get());
    target->handlePointerEvent(local);
}

void PointerRouter::cancelAll() {
    std::vector<std::shared_ptr<Window>> windows;
    for (const auto& [id, weak] : owners_)
        if (auto window = weak.lock(); window && std::find(windows.begin(), windows.end(), window) == windows.end())
            windows.push_back(window);
    owners_.clear();
    for (const auto& window : windows) window->cancelAllTouches();
}

} // namespace ui
