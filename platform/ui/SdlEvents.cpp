#include "platform/ui/SdlEvents.h"

#include <SDL.h>
#include <algorithm>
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

std::optional<SdlEditingKey> editingKeyFromSdl(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) return std::nullopt;
    const SDL_Keysym& sym = event.key.keysym;
    KeyModifiers modifiers{(sym.mod & KMOD_SHIFT) != 0};
    if (sym.mod & KMOD_CTRL) {
        switch (sym.sym) {
        case SDLK_a: return SdlEditingKey{EditingKey::SelectAll, modifiers};
        case SDLK_x: return SdlEditingKey{EditingKey::Cut, modifiers};
        case SDLK_c: return SdlEditingKey{EditingKey::Copy, modifiers};
        case SDLK_v: return SdlEditingKey{EditingKey::Paste, modifiers};
        default: break;
        }
    }
    switch (sym.sym) {
    case SDLK_BACKSPACE: return SdlEditingKey{EditingKey::Backspace, modifiers};
    case SDLK_DELETE: return SdlEditingKey{EditingKey::Delete, modifiers};
    case SDLK_LEFT: return SdlEditingKey{EditingKey::Left, modifiers};
    case SDLK_RIGHT: return SdlEditingKey{EditingKey::Right, modifiers};
    case SDLK_UP: return SdlEditingKey{EditingKey::Up, modifiers};
    case SDLK_DOWN: return SdlEditingKey{EditingKey::Down, modifiers};
    case SDLK_HOME: return SdlEditingKey{EditingKey::Home, modifiers};
    case SDLK_END: return SdlEditingKey{EditingKey::End, modifiers};
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return SdlEditingKey{EditingKey::Return, modifiers};
    case SDLK_TAB: return SdlEditingKey{EditingKey::Tab, modifiers};
    case SDLK_ESCAPE: return SdlEditingKey{EditingKey::Escape, modifiers};
    default: return std::nullopt;
    }
}

bool deliverTextInputFromSdl(const SDL_Event& event) {
    switch (event.type) {
    case SDL_TEXTINPUT:
        sendTextToFirstResponder(event.text.text);
        return true;
    case SDL_TEXTEDITING: {
        // SDL counts the composition's cursor in characters; ours are UTF-16 units (the same for CJK).
        auto start = static_cast<std::size_t>(std::max(0, event.edit.start));
        auto length = static_cast<std::size_t>(std::max(0, event.edit.length));
        sendMarkedTextToFirstResponder(event.edit.text, {start, length});
        return true;
    }
    case SDL_KEYDOWN:
        // F7 stands in for shaking the device.
        if (event.key.keysym.sym == SDLK_F7 && !event.key.repeat) {
            sendMotionToFirstResponder(MotionEvent::Shake);
            return true;
        }
        if (auto key = editingKeyFromSdl(event)) {
            sendEditingKeyToFirstResponder(key->key, key->modifiers);
            return true;
        }
        return false;
    default: return false;
    }
}

} // namespace ui
