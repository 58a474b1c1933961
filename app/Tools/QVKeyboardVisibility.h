#pragma once

#include <functional>

// Whether the keyboard is on screen, as error reporting asks it. The stand-in
// keyboard answers until the keyboard manager installs its own answer.
// Main thread.
class QVKeyboardVisibility {
public:
    QVKeyboardVisibility() = delete;

    static bool isVisible();
    // Replaces the answer; an empty function goes back to the stand-in keyboard.
    static void setVisibilityProvider(std::function<bool()> provider);
};
