#include "platform/ui/PanGestureRecognizer.h"

#include <cmath>

#include "platform/ui/Event.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace ui {
namespace {

gfx::Point vectorInView(gfx::Point vector, const View* view) {
    if (!view) return vector;
    gfx::Point a = view->convertPointFromView({0, 0}, nullptr);
    gfx::Point b = view->convertPointFromView(vector, nullptr);
    return {b.x - a.x, b.y - a.y};
}

} // namespace

gfx::Point PanGestureRecognizer::centroid() const { return locationInView(nullptr); }

gfx::Point PanGestureRecognizer::translationInView(const View* view) const {
    gfx::Point now = centroid();
    return vectorInView({now.x - start_.x, now.y - start_.y}, view);
}

void PanGestureRecognizer::setTranslation(gfx::Point translation, const View* view) {
    gfx::Point inWindow = translation;
    if (view) {
        gfx::Point a = view->convertPointToView({0, 0}, nullptr);
        gfx::Point b = view->convertPointToView(translation, nullptr);
        inWindow = {b.x - a.x, b.y - a.y};
    }
    gfx::Point now = centroid();
    start_ = {now.x - inWindow.x, now.y - inWindow.y};
}

gfx::Point PanGestureRecognizer::velocityInView(const View* view) const { return vectorInView(velocity_, view); }

void PanGestureRecognizer::addSample(base::TimePoint time) {
    samples_.push_back({time, centroid()});
    while (samples_.size() > 2 && time - samples_.front().time > kVelocityWindow) samples_.pop_front();
    const auto& first = samples_.front();
    double seconds = std::chrono::duration<double>(time - first.time).count();
    if (seconds <= 0) return;
    velocity_ = {(samples_.back().location.x - first.location.x) / seconds,
                 (samples_.back().location.y - first.location.y) / seconds};
}

void PanGestureRecognizer::reanchor(gfx::Point before, gfx::Point after) {
    start_ = {start_.x + after.x - before.x, start_.y + after.y - before.y};
    origin_ = {origin_.x + after.x - before.x, origin_.y + after.y - before.y};
    for (auto& s : samples_) s.location = {s.location.x + after.x - before.x, s.location.y + after.y - before.y};
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    if (state() == State::Possible) {
        for (const auto& t : touches)
            if (!acceptsFirstTouch(*t)) {
                setState(State::Failed);
                return;
            }
    }
    if (numberOfTouches() > maximumTouches_) {
        if (state() == State::Possible) {
            setState(State::Failed);
            return;
        }
        for (const auto& t : touches) ignoreTouch(*t);
        return;
    }
    if (numberOfTouches() == touches.size()) {
        origin_ = start_ = centroid();
        samples_.clear();
        velocity_ = {};
    } else {
        // The centroid jumps as a finger joins: keep the translation where it was.
        TouchSet before;
        gfx::Point sum;
        std::size_t n = 0;
        for (const auto& t : this->touches())
            if (std::find(touches.begin(), touches.end(), t) == touches.end()) {
                sum.x += t->locationInWindow().x;
                sum.y += t->locationInWindow().y;
                ++n;
            }
        if (n > 0) reanchor({sum.x / double(n), sum.y / double(n)}, centroid());
    }
    addSample(event.timestamp());
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const Event& event) {
    addSample(event.timestamp());
    if (state() == State::Possible) {
        gfx::Point now = centroid();
        gfx::Point delta{now.x - origin_.x, now.y - origin_.y};
        if (numberOfTouches() < minimumTouches_ || std::hypot(delta.x, delta.y) < kHysteresis) return;
        if (!shouldBeginWithMovement(delta)) {
            setState(State::Failed);
            return;
        }
        start_ = now;
        setState(State::Began);
    } else if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    std::size_t left = numberOfTouches() - std::min(numberOfTouches(), touches.size());
    bool active = state() == State::Began || state() == State::Changed;
    if (left == 0) {
        // A finger that stood still before lifting leaves no speed behind.
        if (!samples_.empty() && event.timestamp() - samples_.back().time > kVelocityWindow) velocity_ = {};
        setState(active ? State::Ended : State::Failed);
        return;
    }
    if (active && left < minimumTouches_) {
        setState(State::Ended);
        return;
    }
    // The centroid jumps as a finger leaves: keep the translation where it was.
    gfx::Point before = centroid();
    gfx::Point sum;
    for (const auto& t : this->touches())
        if (std::find(touches.begin(), touches.end(), t) == touches.end()) {
            sum.x += t->locationInWindow().x;
            sum.y += t->locationInWindow().y;
        }
    reanchor(before, {sum.x / double(left), sum.y / double(left)});
}

bool PanGestureRecognizer::shouldBeginWithMovement(gfx::Point) const { return true; }

void PanGestureRecognizer::reset() {
    samples_.clear();
    start_ = origin_ = {};
}

} // namespace ui
