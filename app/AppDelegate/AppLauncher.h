#pragma once

#include "app/AppDelegate/LaunchOptions.h"

// Starts the app: logging, folders, device settings, the window on a screen
// (or offscreen), the life-cycle events; then runs the main run loop until
// the window closes, a signal ends the process or the screenshot is written.
class AppLauncher {
public:
    // The screenshot a run without a display writes when none was named.
    static constexpr const char* kDefaultScreenshot = "quenvar-screenshot.png";

    AppLauncher(LaunchOptions options, int argc, const char* const* argv);

    // The process exit code.
    int run();

private:
    LaunchOptions options_;
    int argc_;
    const char* const* argv_;
};
