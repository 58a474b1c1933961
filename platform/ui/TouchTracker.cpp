#include "platform/ui/TouchTracker.h"

#include <cmath>

#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

double distance(gfx::Point a, gfx::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

std::vector<Event> TouchTracker::track(const PointerEvent& pointer, Window& window) {
    std::vector<Event> events;
    switch (pointer.kind) {
    case PointerEvent::Kind::Down: {
        if (active_) events.push_back(finish(TouchPhase::Cancelled, pointer));
        int tapCount = 1;
        if (lastTap_ && pointer.timestamp - lastTap_->endedAt <= kMultiTapInterval &&
            distance(pointer.location, lastTap_->location) <= kMultiTapDistance)
            tapCount = lastTap_->tapCount + 1;
        auto view = window.hitTest(pointer.location);
        auto windowPtr = std::static_pointer_cast<Window>(window.self());
        active_ = std::make_shared<Touch>(view, windowPtr, pointer.location, pointer.timestamp, tapCount);
        activeView_ = std::move(view);
        beganAt_ = pointer.location;
        movedTooFar_ = false;
        events.emplace_back(pointer.timestamp, TouchSet{active_});
        break;
    }
    case PointerEvent::Kind::Move:
        if (!active_) break;
        if (distance(pointer.location, beganAt_) > kTapSlop) movedTooFar_ = true;
        active_->update(TouchPhase::Moved, pointer.location, pointer.timestamp);
        events.emplace_back(pointer.timestamp, TouchSet{active_});
        break;
    case PointerEvent::Kind::Up:
        if (active_) events.push_back(finish(TouchPhase::Ended, pointer));
        break;
    case PointerEvent::Kind::Cancel:
        if (active_) events.push_back(finish(TouchPhase::Cancelled, pointer));
        break;
    }
    return events;
}

Event TouchTracker::finish(TouchPhase phase, const PointerEvent& pointer) {
    auto touch = std::move(active_);
    activeView_.reset();
    gfx::Point location = phase == TouchPhase::Cancelled ? touch->locationInWindow() : pointer.location;
    touch->update(phase, location, pointer.timestamp);
    if (phase == TouchPhase::Ended && !movedTooFar_)
        lastTap_ = FinishedTap{location, pointer.timestamp, touch->tapCount()};
    else
        lastTap_.reset();
    return Event(pointer.timestamp, TouchSet{touch});
}

} // namespace ui
