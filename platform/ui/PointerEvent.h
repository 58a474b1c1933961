#pragma once

#include <cstdint>
#include <limits>

#include "platform/base/TimePoint.h"
#include "platform/gfx/Point.h"

namespace ui {

// A mouse or finger event as any host reports it, in window points.
struct PointerEvent {
    enum class Kind {
        Down,    // the (primary) button or a finger went down
        Move,    // the pointer moved; counts only while it is down
        Up,      // the button came up or the finger lifted
        Cancel,  // the host lost the pointer (window closed, focus taken away)
    };
    // The mouse; fingers use the ids their device gives them.
    static constexpr std::int64_t kMouse = std::numeric_limits<std::int64_t>::min();

    Kind kind = Kind::Move;
    gfx::Point location;
    base::TimePoint timestamp{};
    // Tells fingers apart: each one down at the same time is a touch of its own.
    std::int64_t pointerId = kMouse;
};

} // namespace ui
