#pragma once

#include <optional>

#include "platform/base/AppEvent.h"
#include "platform/base/TimePoint.h"
#include "platform/gfx/Size.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/TextInput.h"

union SDL_Event;

namespace ui {

// The mouse or finger part of an SDL event, in window points (the SDL window
// is sized in points; fingers come normalised and are scaled to
// `windowPoints`); nothing for other events, other buttons, motion with the
// left button up, or the mouse events SDL makes up from fingers.
std::optional<PointerEvent> pointerEventFromSdl(const SDL_Event& event, base::TimePoint now,
                                                gfx::Size windowPoints = {});

// The application life-cycle event an SDL window event stands for: focus
// gained or lost makes the app active or inactive, minimising sends it to the
// background and restoring brings it back.
std::optional<base::AppEvent> lifecycleEventFromSdl(const SDL_Event& event);

// The editing key a key press stands for (deletion, arrows, home, end,
// return, tab, escape; with Ctrl: A select all, X cut, C copy, V paste).
struct SdlEditingKey {
    EditingKey key;
    KeyModifiers modifiers;
};
std::optional<SdlEditingKey> editingKeyFromSdl(const SDL_Event& event);

// Hands SDL's text, input-method composition and editing keys to the key
// window's first responder; true when the event was one of them.
bool deliverTextInputFromSdl(const SDL_Event& event);

} // namespace ui
