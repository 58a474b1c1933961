#pragma once

#include <functional>

// Whether the keyboard is on screen, as error reporting asks it: the keyboard
// manager's answer (which also sees a keyboard dragged away without notice),
// unless a provider replaces it. Main thread.
class QVKeyboardVisibility {
public:
    QVKeyboardVisibility() = delete;

    static bool isVisible();
    // Replaces the answer; an empty function goes back to the keyboard manager.
    static void setVisibilityProvider(std::function<bool()> provider);
};
