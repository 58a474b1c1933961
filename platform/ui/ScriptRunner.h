#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/PointerEvent.h"

namespace base {
class VirtualClock;
}

namespace ui {

class Host;
class View;
class Window;

// A scripted session: drives a host's windows with injected touches on a
// virtual clock, checks what they show and writes screenshots and view-tree
// dumps. While a script runs the clock is virtual and only `wait` and
// `settle` (and the gestures that take time: longpress, move and drag with
// seconds) move it. One command a line, in window points; blank lines and
// lines starting with # are skipped:
//
//   tap X Y | tap "TEXT"        down and up at once (on the front-most visible view showing TEXT)
//   longpress X Y [SECONDS]     held for SECONDS (1 by default), frame by frame
//   down X Y / move X Y [SECONDS] / up
//   drag X1 Y1 X2 Y2 SECONDS    down, moves every frame, up
//   wait SECONDS                the clock runs on, frame by frame
//   settle                      frames run until one settles (20 s of real time at most)
//   await "TEXT" [SECONDS]      frames run at their real pace until TEXT shows: for what comes from
//                               outside the app (a push, a peer); fails after SECONDS (60) of real time
//   await-no "TEXT" [SECONDS]   the same, until nothing visible shows TEXT
//   event NAME                  launched, active, resign, background, foreground, terminate, memory-warning
//   screenshot FILE             the screen as PNG
//   dump FILE                   the visible view tree as JSON
//   expect "TEXT" / expect-no "TEXT"   (an empty text field shows its placeholder)
//   type "TEXT"                 typed into the key window's first responder, as the desktop's text input
//   compose "TEXT"              an input method's uncommitted composition (shown underlined); type commits it
//   key NAME                    an editing key: backspace, delete, left, right, up, down, home, end,
//                               return, tab, escape, select-all, cut, copy, paste (shift+NAME extends)
//
// In quoted text \" is a quote, \\ a backslash and \n a line break.
// A bad line or a failed command ends the run with an error naming the line.
class ScriptRunner {
public:
    struct Hooks {
        // True while work the screen waits for is in flight (a transfer):
        // settle lets real time pass then.
        std::function<bool()> busy;
        // Handles `event NAME`; false for a name it does not know. The
        // default raises the application's life-cycle events.
        std::function<bool(std::string_view name)> event;
    };
    struct Result {
        bool ok = true;
        int line = 0;  // of the failure
        std::string message;
    };

    static constexpr double kFrameSeconds = 1.0 / 60;
    static constexpr double kSettleRealSeconds = 20;
    // What comes from outside may take long on a busy machine; the wait ends
    // as soon as it shows.
    static constexpr double kAwaitRealSeconds = 60;

    explicit ScriptRunner(std::shared_ptr<Host> host, Hooks hooks = {});

    // Runs the commands; `name` names the script in messages. Runs on the
    // virtual clock in place (a session that began on one, its launch
    // included), or installs one for the run.
    Result run(std::string_view script, std::string_view name = "script");
    Result runFile(const std::filesystem::path& path);

    // ---- What the checks stand on, usable by tests.
    // The front-most visible view whose whole text is `text`, across the windows on screen.
    std::shared_ptr<View> findVisibleText(std::string_view text) const;
    // Whether a view shows: in a window on screen, neither it nor a superview
    // hidden or (nearly) transparent, and some of it on screen (inside the
    // window and every clipping superview).
    bool isVisible(const View& view) const;
    // The part of the view on screen, in window points (clipped by the views
    // that clip it and by the window); nothing when it does not show.
    std::optional<gfx::Rect> visibleRect(const View& view) const;
    // The view tree of the windows on screen as JSON.
    std::string dumpJson() const;
    // The visible texts, front to back, with where they show, and the last
    // touch: what a failed script's log says of the screen.
    std::string describeScreen() const;

private:
    // Runs one command; an empty answer means it worked, else what went wrong.
    std::string execute(const std::vector<std::string>& words);
    std::string settle();
    // Until the text shows (or, with !shown, until none shows it).
    std::string awaitText(const std::string& text, double realSeconds, bool shown);
    // Moves the clock one frame and renders.
    void frame();
    void advance(double seconds);
    // Lays out the windows on screen, as a frame would before a touch arrives.
    void layOut();
    void pointer(PointerEvent::Kind kind, gfx::Point at);
    // Moves the pointer to `to` over `seconds`, a move every frame (one move at once for 0).
    void moveOver(gfx::Point to, double seconds);
    std::vector<std::shared_ptr<Window>> windowsOnScreen() const;

    std::shared_ptr<Host> host_;
    Hooks hooks_;
    base::VirtualClock* clock_ = nullptr;
    std::vector<bool> quoted_;  // which words of the line were quoted
    gfx::Point last_;
    bool down_ = false;
    // Where the last finger went down and the class of the view it found there.
    std::optional<std::pair<gfx::Point, std::string>> lastDown_;
};

// Runs `script` against the host's window: 0 on success; otherwise logs the
// failure with its line and returns 1. For the app's and the demo's --script.
int runScript(const std::shared_ptr<Host>& host, const std::filesystem::path& script, ScriptRunner::Hooks hooks = {});

} // namespace ui
