#include "platform/ui/ScrollViewRecognizers.h"

#include <chrono>

#include "platform/base/RunLoop.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace ui {

// ---- Pan

ScrollViewPanRecognizer::ScrollViewPanRecognizer(const std::shared_ptr<ScrollView>& scrollView)
    : scrollView_(scrollView) {
    addHandler([this](GestureRecognizer&) { handle(); });
}

void ScrollViewPanRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    bool first = numberOfTouches() == touches.size();
    if (auto scroll = scrollView_.lock(); scroll && first && !scroll->isTracking()) scroll->trackingBegan();
    PanGestureRecognizer::touchesBegan(touches, event);
}

void ScrollViewPanRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    bool last = numberOfTouches() <= touches.size();
    PanGestureRecognizer::touchesEnded(touches, event);
    if (last) fingersGone();
}

void ScrollViewPanRecognizer::touchesCancelled(const TouchSet& touches, const Event& event) {
    bool last = numberOfTouches() <= touches.size();
    PanGestureRecognizer::touchesCancelled(touches, event);
    if (last) fingersGone();
}

void ScrollViewPanRecognizer::fingersGone() {
    auto scroll = scrollView_.lock();
    if (scroll && scroll->isTracking() && !scroll->isDragging()) scroll->trackingEnded();
}

void ScrollViewPanRecognizer::reset() {
    PanGestureRecognizer::reset();
    // A pan that failed stops hearing of the fingers; the view still learns they are gone.
    if (numberOfTouches() == 0) fingersGone();
}

bool ScrollViewPanRecognizer::shouldBeginWithMovement(gfx::Point delta) const {
    auto scroll = scrollView_.lock();
    return scroll && scroll->allowsDragAlong(delta) && PanGestureRecognizer::shouldBeginWithMovement(delta);
}

void ScrollViewPanRecognizer::handle() {
    auto scroll = scrollView_.lock();
    if (!scroll) return;
    switch (state()) {
    case State::Began:
        if (scroll->delay_) scroll->delay_->swallow();
        scroll->dragBegan();
        scroll->dragMoved(translationInView(scroll.get()));
        break;
    case State::Changed: scroll->dragMoved(translationInView(scroll.get())); break;
    case State::Ended: scroll->dragEnded(velocityInView(scroll.get())); break;
    case State::Cancelled: scroll->dragEnded({}); break;
    default: break;
    }
}

// ---- Pinch

ScrollViewPinchRecognizer::ScrollViewPinchRecognizer(const std::shared_ptr<ScrollView>& scrollView)
    : scrollView_(scrollView) {
    addHandler([this](GestureRecognizer&) {
        auto scroll = scrollView_.lock();
        if (!scroll) return;
        switch (state()) {
        case State::Began: scroll->pinchChanged(scale(), locationInView(scroll.get()), true); break;
        case State::Changed: scroll->pinchChanged(scale(), locationInView(scroll.get()), false); break;
        case State::Ended:
        case State::Cancelled: scroll->pinchEnded(); break;
        default: break;
        }
    });
}

// ---- Delayed content touches

ScrollViewDelayRecognizer::ScrollViewDelayRecognizer(const std::shared_ptr<ScrollView>& scrollView)
    : scrollView_(scrollView) {
    setDelaysTouchesBegan(true);
    // Recognising means swallowing: the held touch never reaches the content.
    setCancelsTouchesInView(true);
}

ScrollViewDelayRecognizer::~ScrollViewDelayRecognizer() { base::RunLoop::main().cancelPerforms(this); }

void ScrollViewDelayRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    bool first = numberOfTouches() == touches.size();
    GestureRecognizer::touchesBegan(touches, event);
    auto scroll = scrollView_.lock();
    if (scroll && first) scroll->contentTouchDelivered_ = false;
    if (state() != State::Possible) return;
    if (!scroll) {
        setState(State::Failed);
        return;
    }
    // A finger that stops moving content only stops it.
    if (scroll->caughtMotion_ || scroll->isDecelerating()) {
        swallow();
        return;
    }
    if (!scroll->delaysContentTouches()) {
        release(touches, &event);
        return;
    }
    std::uint64_t generation = ++generation_;
    std::weak_ptr<ScrollViewDelayRecognizer> weakSelf =
        std::static_pointer_cast<ScrollViewDelayRecognizer>(self());
    TouchSet held = touches;
    base::RunLoop::main().performAfter(
        this, std::chrono::milliseconds(static_cast<int>(ScrollView::kContentTouchDelay * 1000)),
        [weakSelf, generation, held] {
            auto self = weakSelf.lock();
            if (self && self->generation_ == generation && self->state() == State::Possible)
                self->release(held, nullptr);
        },
        base::RunLoopMode::Common);
}

void ScrollViewDelayRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    // A tap shorter than the delay reaches the content as it lifts.
    if (state() == State::Possible) release(touches, &event);
    GestureRecognizer::touchesEnded(touches, event);
}

void ScrollViewDelayRecognizer::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (state() == State::Possible) setState(State::Failed);
    GestureRecognizer::touchesCancelled(touches, event);
}

void ScrollViewDelayRecognizer::release(const TouchSet& touches, const Event* event) {
    auto scroll = scrollView_.lock();
    std::shared_ptr<View> view = touches.empty() ? nullptr : touches.front()->view();
    if (scroll && view && view.get() != scroll.get() && !scroll->touchesShouldBegin(touches, event, *view)) {
        swallow();
        return;
    }
    if (scroll) scroll->contentTouchDelivered_ = true;
    delivered_ = true;
    setState(State::Failed);
}

void ScrollViewDelayRecognizer::swallow() {
    if (state() != State::Possible || numberOfTouches() == 0) return;
    // Marked cancelled while still held, before the state change could let the touch through.
    if (auto owner = view())
        if (auto window = owner->window()) window->cancelViewTouchesForGesture(touches());
    setState(State::Ended);
}

void ScrollViewDelayRecognizer::reset() {
    ++generation_;
    delivered_ = false;
}

} // namespace ui
