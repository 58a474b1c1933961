#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/base/TimePoint.h"
#include "platform/gfx/Point.h"
#include "platform/ui/Event.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/TouchPhase.h"

namespace ui {

class Touch;
class View;
class Window;

// Turns a mouse into touches: the button going down begins a touch on the view
// under the pointer, motion while down moves it, the button coming up ends it.
// Quick successive clicks near each other count up the tap count.
class TouchTracker {
public:
    // Two taps count as one gesture when the second starts within this time
    // after the first ended, and this near it.
    static constexpr base::Duration kMultiTapInterval = std::chrono::milliseconds(350);
    static constexpr double kMultiTapDistance = 20;  // points
    // A touch that wanders further than this from where it began is no longer a tap.
    static constexpr double kTapSlop = 10;  // points

    // The events to deliver, in order (a Down while a touch is still active
    // cancels that touch first); nothing for motion with the button up.
    std::vector<Event> track(const PointerEvent& pointer, Window& window);

    const std::shared_ptr<Touch>& activeTouch() const { return active_; }
    const std::shared_ptr<View>& activeView() const { return activeView_; }

private:
    struct FinishedTap {
        gfx::Point location;
        base::TimePoint endedAt;
        int tapCount;
    };

    Event finish(TouchPhase phase, const PointerEvent& pointer);

    std::shared_ptr<Touch> active_;
    std::shared_ptr<View> activeView_;  // delivery goes on even if the view leaves the tree
    gfx::Point beganAt_;
    bool movedTooFar_ = false;
    std::optional<FinishedTap> lastTap_;
};

} // namespace ui
