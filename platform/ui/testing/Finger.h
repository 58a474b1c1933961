#pragma once

#include <chrono>
#include <cmath>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Window.h"

namespace ui::testing {

// One finger on a window, moved frame by frame (60 Hz) on the virtual clock,
// so that display links, timers and recogniser delays run as they would.
class Finger {
public:
    static constexpr std::chrono::nanoseconds kFrame{16'666'667};

    Finger(Window& window, base::ScopedVirtualClock& clock) : window_(window), clock_(clock) {}

    void down(gfx::Point at) {
        at_ = at;
        send(PointerEvent::Kind::Down);
    }
    // Moves to `to` in equal steps over `frames` frames.
    void moveTo(gfx::Point to, int frames = 1) {
        gfx::Point from = at_;
        for (int i = 1; i <= frames; ++i) {
            clock_.advance(kFrame);
            double t = double(i) / frames;
            at_ = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            send(PointerEvent::Kind::Move);
        }
    }
    void up() { send(PointerEvent::Kind::Up); }
    // Holds still for `frames` frames.
    void hold(int frames) { wait(clock_, frames); }
    // A flick: down, a quick move of `frames` frames, and up at once.
    void flick(gfx::Point from, gfx::Point to, int frames) {
        down(from);
        moveTo(to, frames);
        up();
    }

    static void wait(base::ScopedVirtualClock& clock, int frames) {
        for (int i = 0; i < frames; ++i) clock.advance(kFrame);
    }
    // Runs frames until `done` holds (or `maxFrames` passed); true if it held.
    template <class F>
    static bool waitUntil(base::ScopedVirtualClock& clock, F done, int maxFrames = 60 * 20) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            clock.advance(kFrame);
        }
        return done();
    }

private:
    void send(PointerEvent::Kind kind) {
        PointerEvent event;
        event.kind = kind;
        event.location = at_;
        event.timestamp = base::Clock::now();
        window_.handlePointerEvent(event);
    }

    Window& window_;
    base::ScopedVirtualClock& clock_;
    gfx::Point at_;
};

} // namespace ui::testing
