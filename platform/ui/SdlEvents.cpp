#include "platform/ui/SdlEvents.h"

#include <SDL.h>
#include <cstdint>

#include "platform/base/Application.h"

namespace ui {

std::optional<PointerEvent> pointerEventFromSdl(const SDL_Event& event, base::TimePoint now,
                                                gfx::Size windowPoints) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // A finger already arrives as itself; its made-up mouse twin would touch twice.
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
        return PointerEvent{event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                            {static_cast<double>(event.button.x), static_cast<double>(event.button.y)},
                            now};
    case SDL_MOUSEMOTION:
        if (!(event.motion.state & SDL_BUTTON_LMASK) || event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
        return PointerEvent{PointerEvent::Kind::Move,
                            {static_cast<double>(event.motion.x), static_cast<double>(event.motion.y)},
                            now};
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (windowPoints.isEmpty()) return std::nullopt;
        auto kind = event.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                    : event.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                 : PointerEvent::Kind::Move;
        // Ids of different touch devices may repeat: the device goes into the high bits.
        auto id = static_cast<std::int64_t>((static_cast<std::uint64_t>(event.tfinger.touchId) << 32) ^
                                            static_cast<std::uint64_t>(event.tfinger.fingerId));
        if (id == PointerEvent::kMouse) id = 0;
        return PointerEvent{kind,
                            {event.tfinger.x * windowPoints.width, event.tfinger.y * windowPoints.height},
                            now,
                            id};
    }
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
