#include "platform/ui/TouchTracker.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

double distance(gfx::Point a, gfx::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

void append(TouchDelivery& to, TouchDelivery from) {
    for (auto& event : from.events) to.events.push_back(std::move(event));
    for (auto& view : from.receivers) to.receivers.push_back(std::move(view));
}

} // namespace

TouchTracker::Tracked* TouchTracker::find(std::int64_t pointerId) {
    auto found = std::find_if(tracked_.begin(), tracked_.end(),
                              [&](const Tracked& t) { return t.pointerId == pointerId; });
    return found == tracked_.end() ? nullptr : &*found;
}

TouchDelivery TouchTracker::track(const PointerEvent& pointer, Window& window) {
    TouchDelivery delivery;
    Tracked* current = find(pointer.pointerId);
    switch (pointer.kind) {
    case PointerEvent::Kind::Down: {
        if (current) {
            auto index = static_cast<std::size_t>(current - tracked_.data());
            gfx::Point last = current->touch ? current->touch->locationInWindow() : pointer.location;
            append(delivery, finish(index, TouchPhase::Cancelled, last, pointer.timestamp));
        }
        int tapCount = 1;
        if (lastTap_ && pointer.timestamp - lastTap_->endedAt <= kMultiTapInterval &&
            distance(pointer.location, lastTap_->location) <= kMultiTapDistance)
            tapCount = lastTap_->tapCount + 1;
        Tracked began{pointer.pointerId, nullptr, nullptr, pointer.location};
        if (auto view = window.hitTest(pointer.location); view && accepts(*view)) {
            auto windowPtr = std::static_pointer_cast<Window>(window.self());
            began.touch = std::make_shared<Touch>(view, windowPtr, pointer.location, pointer.timestamp, tapCount);
            began.view = std::move(view);
        }
        tracked_.push_back(began);
        if (began.touch) {
            delivery.events.push_back(eventWith(pointer.timestamp, {began.touch}));
            delivery.receivers.push_back(began.view);
        }
        break;
    }
    case PointerEvent::Kind::Move:
        if (!current || !current->touch) break;
        if (distance(pointer.location, current->beganAt) > kTapSlop) current->movedTooFar = true;
        current->touch->update(TouchPhase::Moved, pointer.location, pointer.timestamp);
        delivery.events.push_back(eventWith(pointer.timestamp, {current->touch}));
        delivery.receivers.push_back(current->view);
        break;
    case PointerEvent::Kind::Up:
    case PointerEvent::Kind::Cancel:
        if (!current) break;
        {
            auto index = static_cast<std::size_t>(current - tracked_.data());
            bool ended = pointer.kind == PointerEvent::Kind::Up;
            gfx::Point location = ended || !current->touch ? pointer.location : current->touch->locationInWindow();
            append(delivery, finish(index, ended ? TouchPhase::Ended : TouchPhase::Cancelled, location,
                                    pointer.timestamp));
        }
        break;
    }
    return delivery;
}

bool TouchTracker::accepts(const View& view) const {
    for (const auto& t : tracked_) {
        if (!t.touch) continue;
        if (t.view.get() == &view) {
            if (!view.multipleTouchEnabled()) return false;
        } else if (t.view->exclusiveTouch() || view.exclusiveTouch()) {
            return false;
        }
    }
    return true;
}

TouchDelivery TouchTracker::finish(std::size_t index, TouchPhase phase, gfx::Point location,
                                   base::TimePoint timestamp) {
    Tracked finished = std::move(tracked_[index]);
    tracked_.erase(tracked_.begin() + static_cast<std::ptrdiff_t>(index));
    TouchDelivery delivery;
    if (!finished.touch) return delivery;
    finished.touch->update(phase, location, timestamp);
    if (phase == TouchPhase::Ended && !finished.movedTooFar)
        lastTap_ = FinishedTap{location, timestamp, finished.touch->tapCount()};
    else
        lastTap_.reset();
    delivery.events.push_back(eventWith(timestamp, {finished.touch}));
    delivery.receivers.push_back(std::move(finished.view));
    return delivery;
}

TouchDelivery TouchTracker::cancelAll(base::TimePoint timestamp) {
    TouchDelivery delivery;
    TouchSet cancelled;
    for (auto& t : tracked_) {
        if (!t.touch) continue;
        t.touch->update(TouchPhase::Cancelled, t.touch->locationInWindow(), timestamp);
        cancelled.push_back(t.touch);
        delivery.receivers.push_back(std::move(t.view));
    }
    tracked_.clear();
    lastTap_.reset();
    if (!cancelled.empty()) delivery.events.emplace_back(timestamp, std::move(cancelled));
    return delivery;
}

TouchDelivery TouchTracker::cancelTouchesInside(const View& view, base::TimePoint timestamp) {
    TouchDelivery delivery;
    TouchSet cancelled;
    std::erase_if(tracked_, [&](Tracked& t) {
        if (!t.view || !t.view->isDescendantOfView(&view)) return false;
        t.touch->update(TouchPhase::Cancelled, t.touch->locationInWindow(), timestamp);
        cancelled.push_back(t.touch);
        delivery.receivers.push_back(std::move(t.view));
        return true;
    });
    if (cancelled.empty()) return delivery;
    lastTap_.reset();
    delivery.events.push_back(eventWith(timestamp, cancelled));
    return delivery;
}

Event TouchTracker::eventWith(base::TimePoint timestamp, const TouchSet& changed) const {
    TouchSet all;
    for (const auto& t : tracked_) {
        if (!t.touch) continue;
        bool isChanged = std::find(changed.begin(), changed.end(), t.touch) != changed.end();
        if (isChanged) continue;
        t.touch->markStationary();
        all.push_back(t.touch);
    }
    for (const auto& touch : changed) all.push_back(touch);
    return Event(timestamp, std::move(all));
}

TouchSet TouchTracker::activeTouches() const {
    TouchSet touches;
    for (const auto& t : tracked_)
        if (t.touch) touches.push_back(t.touch);
    return touches;
}

std::shared_ptr<Touch> TouchTracker::activeTouch() const {
    for (const auto& t : tracked_)
        if (t.touch) return t.touch;
    return nullptr;
}

std::shared_ptr<View> TouchTracker::activeView() const {
    for (const auto& t : tracked_)
        if (t.touch) return t.view;
    return nullptr;
}

} // namespace ui
