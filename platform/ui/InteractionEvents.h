#pragma once

namespace ui {

// The application-wide switch that drops touches (during a transition, say).
// Calls nest: touches come back after as many ends as begins. Main thread only.
void beginIgnoringInteractionEvents();
void endIgnoringInteractionEvents();
bool isIgnoringInteractionEvents();

} // namespace ui
