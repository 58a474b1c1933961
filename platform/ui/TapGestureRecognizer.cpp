#include "platform/ui/TapGestureRecognizer.h"

#include <cmath>

#include "platform/base/Timer.h"
#include "platform/ui/Touch.h"

namespace ui {

TapGestureRecognizer::~TapGestureRecognizer() { stopTimer(); }

void TapGestureRecognizer::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) {
    stopTimer();
    setAwaitingMoreTouches(false);
    if (!started_) {
        started_ = true;
        tapStart_ = touches.front()->locationInWindow();
    } else if (std::hypot(touches.front()->locationInWindow().x - tapStart_.x,
                          touches.front()->locationInWindow().y - tapStart_.y) > kAllowableMovement * 2) {
        setState(State::Failed);  // the next tap landed elsewhere
        return;
    }
    for (const auto& touch : touches) starts_.emplace_back(touch.get(), touch->locationInWindow());
    touchesThisTap_ += touches.size();
    if (touchesThisTap_ > static_cast<std::size_t>(touchesRequired_)) setState(State::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&) {
    for (const auto& touch : touches) {
        for (const auto& [known, start] : starts_) {
            if (known != touch.get()) continue;
            auto p = touch->locationInWindow();
            if (std::hypot(p.x - start.x, p.y - start.y) > kAllowableMovement) {
                setState(State::Failed);
                return;
            }
        }
    }
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event&) {
    if (touches.size() < numberOfTouches()) return;  // other fingers still down
    if (touchesThisTap_ != static_cast<std::size_t>(touchesRequired_)) {
        setState(State::Failed);
        return;
    }
    touchesThisTap_ = 0;
    starts_.clear();
    if (++tapsDone_ >= tapsRequired_) {
        setState(State::Ended);
        return;
    }
    setAwaitingMoreTouches(true);
    std::weak_ptr<TapGestureRecognizer> weakSelf = std::static_pointer_cast<TapGestureRecognizer>(self());
    timer_ = base::Timer::scheduled(
        kMaximumTapInterval, false,
        [weakSelf](base::Timer&) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            strong->timer_.reset();
            if (strong->state() == State::Possible) strong->setState(State::Failed);
            GestureRecognizer::settleAll();
        },
        base::RunLoopMode::Common);
}

void TapGestureRecognizer::reset() {
    stopTimer();
    tapsDone_ = 0;
    touchesThisTap_ = 0;
    starts_.clear();
    started_ = false;
}

} // namespace ui
