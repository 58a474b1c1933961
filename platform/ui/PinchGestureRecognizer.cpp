#include "platform/ui/PinchGestureRecognizer.h"

#include <cmath>

#include "platform/ui/Event.h"
#include "platform/ui/Touch.h"

namespace ui {

double PinchGestureRecognizer::spread() const {
    if (numberOfTouches() < 2) return 0;
    auto a = touches()[0]->locationInWindow();
    auto b = touches()[1]->locationInWindow();
    return std::hypot(a.x - b.x, a.y - b.y);
}

void PinchGestureRecognizer::setScale(double scale) {
    double now = spread();
    if (now > 0 && scale > 0) baseSpread_ = now / scale;
    scale_ = scale;
}

void PinchGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    if (numberOfTouches() > 2) {
        for (const auto& t : touches)
            if (numberOfTouches() > 2) ignoreTouch(*t);
        return;
    }
    if (numberOfTouches() == 2) {
        initialSpread_ = baseSpread_ = spread();
        lastTime_ = event.timestamp();
    }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet&, const Event& event) {
    if (numberOfTouches() < 2 || baseSpread_ <= 0) return;
    double now = spread();
    if (state() == State::Possible) {
        if (std::abs(now - initialSpread_) < kHysteresis) return;
        baseSpread_ = initialSpread_;
    }
    double previous = scale_;
    scale_ = now / baseSpread_;
    double seconds = std::chrono::duration<double>(event.timestamp() - lastTime_).count();
    if (seconds > 0) velocity_ = (scale_ - previous) / seconds;
    lastTime_ = event.timestamp();
    setState(state() == State::Possible ? State::Began : State::Changed);
}

void PinchGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else
        setState(State::Failed);
}

void PinchGestureRecognizer::reset() {
    initialSpread_ = baseSpread_ = 0;
    scale_ = 1;
    velocity_ = 0;
}

} // namespace ui
