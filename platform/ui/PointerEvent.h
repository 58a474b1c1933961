#pragma once

#include "platform/base/TimePoint.h"
#include "platform/gfx/Point.h"

namespace ui {

// A mouse event as any host reports it, in window points.
struct PointerEvent {
    enum class Kind {
        Down,    // the (primary) button went down
        Move,    // the pointer moved; counts only while the button is down
        Up,      // the button came up
        Cancel,  // the host lost the pointer (window closed, focus taken away)
    };
    Kind kind = Kind::Move;
    gfx::Point location;
    base::TimePoint timestamp{};
};

} // namespace ui
