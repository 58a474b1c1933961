#pragma once

namespace ui {

// Runs the GLib main context (GTK, WebKit) inside the main run loop: its ready
// sources are dispatched in the loop's own passes, and the loop's wait also
// wakes for GLib's descriptors and time-outs. Never a nested GLib loop. Main
// thread only; installed once, by the first web view.
class GLibPump {
public:
    static void install();
    static bool isInstalled();
    // Dispatches what is ready now (at most a bounded number of sources).
    // Returns how many dispatches ran.
    static int dispatchPending();
};

} // namespace ui
