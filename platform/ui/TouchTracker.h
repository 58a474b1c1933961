#pragma once

#include <cstdint>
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

// What a change of touches hands to the window: the events to send, in order,
// and the views they go to, kept alive until they are sent (a touch that ends
// lets go of its view).
struct TouchDelivery {
    std::vector<Event> events;
    std::vector<std::shared_ptr<View>> receivers;
};

// Turns the mouse and fingers into touches with the phone's rules. A pointer
// going down begins a touch on the view under it, moving moves it, lifting
// ends it; the touch stays with that view wherever it goes. A view that is
// exclusive gets no touch while another view tracks one, and while it tracks
// one no other view gets any; a view without multiple touch gets only its
// first. Touches refused by those rules are followed, silently, until they
// lift. Quick successive taps near each other count up the tap count.
class TouchTracker {
public:
    // Two taps count as one gesture when the second starts within this time
    // after the first ended, and this near it.
    static constexpr base::Duration kMultiTapInterval = std::chrono::milliseconds(350);
    static constexpr double kMultiTapDistance = 20;  // points
    // A touch that wanders further than this from where it began is no longer a tap.
    static constexpr double kTapSlop = 10;  // points

    // A Down for a pointer that is still down cancels its touch first; motion
    // of a pointer that is not down gives nothing.
    TouchDelivery track(const PointerEvent& pointer, Window& window);
    // Cancels every touch (the window went away or lost the pointer).
    TouchDelivery cancelAll(base::TimePoint timestamp);
    // Cancels the touches of `view` and of the views inside it (it left the window).
    TouchDelivery cancelTouchesInside(const View& view, base::TimePoint timestamp);

    // The touches being delivered now, in the order they began.
    TouchSet activeTouches() const;
    // The first of them (the mouse's, usually) and its view.
    std::shared_ptr<Touch> activeTouch() const;
    std::shared_ptr<View> activeView() const;

private:
    struct Tracked {
        std::int64_t pointerId;
        std::shared_ptr<Touch> touch;  // none: a refused touch, followed but not delivered
        std::shared_ptr<View> view;
        gfx::Point beganAt;
        bool movedTooFar = false;
    };
    struct FinishedTap {
        gfx::Point location;
        base::TimePoint endedAt;
        int tapCount;
    };

    bool accepts(const View& view) const;
    TouchDelivery finish(std::size_t index, TouchPhase phase, gfx::Point location, base::TimePoint timestamp);
    // An event with `changed` and every other active touch, which stands still.
    Event eventWith(base::TimePoint timestamp, const TouchSet& changed) const;
    Tracked* find(std::int64_t pointerId);

    std::vector<Tracked> tracked_;
    std::optional<FinishedTap> lastTap_;
};

} // namespace ui
