#include "platform/ui/SwipeGestureRecognizer.h"

#include <cmath>

#include "platform/ui/Event.h"

namespace ui {

void SwipeGestureRecognizer::touchesBegan(const TouchSet&, const Event& event) {
    if (numberOfTouches() > static_cast<std::size_t>(touchesRequired_)) {
        setState(State::Failed);
        return;
    }
    start_ = locationInView(nullptr);
    startTime_ = event.timestamp();
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet&, const Event& event) {
    if (state() != State::Possible) return;
    if (event.timestamp() - startTime_ > kMaximumDuration) {
        setState(State::Failed);
        return;
    }
    if (numberOfTouches() != static_cast<std::size_t>(touchesRequired_)) return;
    gfx::Point now = locationInView(nullptr);
    double dx = now.x - start_.x;
    double dy = now.y - start_.y;
    bool horizontal = std::abs(dx) >= std::abs(dy);
    double travel = horizontal ? std::abs(dx) : std::abs(dy);
    double drift = horizontal ? std::abs(dy) : std::abs(dx);
    if (travel < kMinimumDistance) return;
    SwipeDirections went = horizontal ? (dx > 0 ? SwipeDirection::Right : SwipeDirection::Left)
                                      : (dy > 0 ? SwipeDirection::Down : SwipeDirection::Up);
    if ((direction_ & went) == 0 || drift > travel / 2) {
        setState(State::Failed);
        return;
    }
    setState(State::Ended);
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
    if (state() == State::Possible) setState(State::Failed);
}

} // namespace ui
