#include "platform/ui/LongPressGestureRecognizer.h"

#include <cmath>

#include "platform/base/Timer.h"

namespace ui {

LongPressGestureRecognizer::~LongPressGestureRecognizer() { stopTimer(); }

void LongPressGestureRecognizer::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    if (state() != State::Possible) return;
    if (numberOfTouches() > static_cast<std::size_t>(touchesRequired_)) {
        stopTimer();
        setState(State::Failed);
        return;
    }
    if (numberOfTouches() < static_cast<std::size_t>(touchesRequired_)) return;
    start_ = locationInView(nullptr);
    stopTimer();
    std::weak_ptr<LongPressGestureRecognizer> weakSelf =
        std::static_pointer_cast<LongPressGestureRecognizer>(self());
    timer_ = base::Timer::scheduled(
        minimumPressDuration_, false,
        [weakSelf](base::Timer&) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            strong->timer_.reset();
            if (strong->state() == State::Possible && strong->numberOfTouches() > 0) strong->setState(State::Began);
            GestureRecognizer::settleAll();
        },
        base::RunLoopMode::Common);
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    if (state() == State::Possible) {
        if (!timer_) return;
        auto now = locationInView(nullptr);
        if (std::hypot(now.x - start_.x, now.y - start_.y) > allowableMovement_) {
            stopTimer();
            setState(State::Failed);
        }
    } else if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
    stopTimer();
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else
        setState(State::Failed);
}

void LongPressGestureRecognizer::reset() { stopTimer(); }

} // namespace ui
