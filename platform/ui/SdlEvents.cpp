#include "platform/ui/SdlEvents.h"

#include <SDL.h>

#include "platform/base/Application.h"

namespace ui {

std::optional<PointerEvent> pointerEventFromSdl(const SDL_Event& event, base::TimePoint now) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
        return PointerEvent{event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                            {static_cast<double>(event.button.x), static_cast<double>(event.button.y)},
                            now};
    case SDL_MOUSEMOTION:
        if (!(event.motion.state & SDL_BUTTON_LMASK)) return std::nullopt;
        return PointerEvent{PointerEvent::Kind::Move,
                            {static_cast<double>(event.motion.x), static_cast<double>(event.motion.y)},
                            now};
    default:
        return std::nullopt;
    }
}

std::optional<base::AppEvent> lifecycleEventFromSdl(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return std::nullopt;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: return base::AppEvent::DidBecomeActive;
    case SDL_WINDOWEVENT_FOCUS_LOST: return base::AppEvent::WillResignActive;
    case SDL_WINDOWEVENT_MINIMIZED: return base::AppEvent::DidEnterBackground;
    case SDL_WINDOWEVENT_RESTORED: return base::AppEvent::WillEnterForeground;
    default: return std::nullopt;
    }
}

} // namespace ui
