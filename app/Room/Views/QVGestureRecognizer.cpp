#include "app/Room/Views/QVGestureRecognizer.h"

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

gfx::Point QVGestureRecognizer::pointOf(const ui::TouchSet& touches) const {
    if (touches.empty() || !touches.front()) return currentPoint_;
    auto owner = view();
    return touches.front()->locationInView(owner.get());
}

void QVGestureRecognizer::report(std::uint64_t phase) {
    // A copy: the block may replace itself.
    if (auto block = action) block(*this, phase);
}

void QVGestureRecognizer::touchesBegan(const ui::TouchSet& touches, const ui::Event&) {
    setState(State::Began);
    startPoint_ = pointOf(touches);
    lastPoint_ = currentPoint_;
    currentPoint_ = startPoint_;
    report(Began);
}

void QVGestureRecognizer::touchesMoved(const ui::TouchSet& touches, const ui::Event&) {
    setState(State::Changed);
    currentPoint_ = pointOf(touches);
    report(Moved);
    lastPoint_ = currentPoint_;
}

void QVGestureRecognizer::touchesEnded(const ui::TouchSet&, const ui::Event&) {
    setState(State::Ended);
    report(Ended);
}

void QVGestureRecognizer::touchesCancelled(const ui::TouchSet&, const ui::Event&) {
    setState(State::Cancelled);
    report(Cancelled);
}

void QVGestureRecognizer::cancel() {
    if (state() != State::Began && state() != State::Changed) return;
    setState(State::Cancelled);
    report(Cancelled);
}
