// Custom presentations: the presented view lives in a container over the
// presenter, and the transitioning delegate's animator moves it.
#include <spdlog/spdlog.h>

#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewControllerTransitioning.h"
#include "platform/ui/Window.h"

namespace ui {

void ViewController::presentCustom(const std::shared_ptr<ViewController>& controller,
                                   const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator, bool animated,
                                   std::function<void()> completion) {
    auto window = viewWindow();
    presented_ = controller;
    controller->presenting_ = sharedController();
    controller->beingPresented_ = true;
    gfx::Rect bounds = window ? window->controllerBounds() : Screen::main().bounds();
    auto container = View::create(bounds);
    container->setBackgroundColor(gfx::Color::clearColor());
    controller->transitionContainer_ = container;
    if (window) window->addSubview(container);
    const auto& view = controller->view();
    if (window) window->controllersChanged(true);
    controller->beginAppearanceTransition(true, animated);
    std::weak_ptr<ViewController> weakPresenter = sharedController();
    std::weak_ptr<ViewController> weakPresented = controller;
    auto finish = [weakPresenter, weakPresented, completion = std::move(completion)](bool completed) {
        auto presented = weakPresented.lock();
        auto presenter = weakPresenter.lock();
        if (!presented) return;
        presented->activeTransition_.reset();
        presented->beingPresented_ = false;
        if (!completed) {
            // Called off: as if it had never been shown.
            presented->beginAppearanceTransition(false, false);
            if (presented->view_) presented->view_->removeFromSuperview();
            if (auto box = std::exchange(presented->transitionContainer_, nullptr)) box->removeFromSuperview();
            presented->presenting_.reset();
            if (presenter && presenter->presented_ == presented) presenter->presented_.reset();
            presented->endAppearanceTransition();
            if (auto w = presenter ? presenter->viewWindow() : nullptr) w->controllersChanged(true);
            return;
        }
        presented->endAppearanceTransition();
        if (completion) completion();
    };
    auto context = std::make_shared<TransitionContext>(container, weakPresenter, weakPresented, true,
                                                       animated && window, std::move(finish));
    controller->activeTransition_ = context;
    if (animator && animated && window) {
        animator->animateTransition(context);
        return;
    }
    view->setFrame(container->bounds());
    container->addSubview(view);
    context->completeTransition(true);
}

void ViewController::dismissCustom(const std::shared_ptr<ViewController>& presented, bool animated,
                                   std::function<void()> completion) {
    presented->beingDismissed_ = true;
    presented->beginAppearanceTransition(false, animated);
    std::weak_ptr<ViewController> weakSelf = sharedController();
    auto finish = [weakSelf, presented, completion = std::move(completion)](bool completed) {
        presented->activeTransition_.reset();
        presented->beingDismissed_ = false;
        if (!completed) {
            // Called off: the presented controller stays.
            presented->beginAppearanceTransition(true, false);
            presented->endAppearanceTransition();
            return;
        }
        auto window = presented->viewWindow();
        if (presented->view_) presented->view_->removeFromSuperview();
        if (auto box = std::exchange(presented->transitionContainer_, nullptr)) box->removeFromSuperview();
        presented->presenting_.reset();
        auto self = weakSelf.lock();
        if (self && self->presented_ == presented) self->presented_.reset();
        presented->endAppearanceTransition();
        if (window) window->controllersChanged(true);
        if (completion) completion();
    };
    auto delegate = presented->transitioningDelegate();
    auto animator = delegate ? delegate->animationControllerForDismissedController(presented) : nullptr;
    bool live = animated && presented->transitionContainer_->window();
    auto context = std::make_shared<TransitionContext>(presented->transitionContainer_, presented, weakSelf, false, live,
                                                       std::move(finish));
    presented->activeTransition_ = context;
    if (animator && live) {
        animator->animateTransition(context);
        return;
    }
    context->completeTransition(true);
}

} // namespace ui
