#pragma once

// Presentations that animate themselves. A controller given a transitioning
// delegate (and the custom presentation style) is presented inside a
// container view over the presenter, which stays on screen; the delegate's
// animator moves the views and reports the end through the context. Main
// thread only; animators run on the run loop's clock (the virtual one in
// tests). A context completes at most once; a cancelled presentation takes
// the presented view and its container away again, a cancelled dismissal
// leaves the presented controller where it was.

#include <functional>
#include <memory>

namespace ui {

class View;
class ViewController;

class TransitionContext {
public:
    // `finish` runs once, with whether the transition took place.
    TransitionContext(std::shared_ptr<View> containerView, std::weak_ptr<ViewController> from,
                      std::weak_ptr<ViewController> to, bool presenting, bool animated,
                      std::function<void(bool completed)> finish);

    const std::shared_ptr<View>& containerView() const { return containerView_; }
    std::shared_ptr<ViewController> fromViewController() const { return from_.lock(); }
    std::shared_ptr<ViewController> toViewController() const { return to_.lock(); }
    bool isPresenting() const { return presenting_; }
    bool isAnimated() const { return animated_; }

    // Asks the animator to give up: it ends with completeTransition(false).
    void cancelTransition() { cancelled_ = true; }
    bool transitionWasCancelled() const { return cancelled_; }
    // Reports the end; a second call does nothing.
    void completeTransition(bool didComplete);
    bool isComplete() const { return complete_; }

private:
    std::shared_ptr<View> containerView_;
    std::weak_ptr<ViewController> from_;
    std::weak_ptr<ViewController> to_;
    bool presenting_;
    bool animated_;
    bool cancelled_ = false;
    bool complete_ = false;
    std::function<void(bool)> finish_;
};

// Moves the views of one presentation or dismissal.
class ViewControllerAnimatedTransitioning {
public:
    virtual ~ViewControllerAnimatedTransitioning();
    virtual double transitionDuration(const TransitionContext& context) const = 0;
    // Adds the arriving view to the container when presenting, animates, and
    // ends with context->completeTransition(!context->transitionWasCancelled()).
    virtual void animateTransition(const std::shared_ptr<TransitionContext>& context) = 0;
};

// Chooses the animators of a controller's presentation (none: the platform's own).
class ViewControllerTransitioningDelegate {
public:
    virtual ~ViewControllerTransitioningDelegate();
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        const std::shared_ptr<ViewController>& /*presented*/, const std::shared_ptr<ViewController>& /*presenting*/) {
        return nullptr;
    }
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<ViewController>& /*dismissed*/) {
        return nullptr;
    }
};

} // namespace ui
