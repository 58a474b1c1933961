#include "platform/ui/ViewControllerTransitioning.h"

#include <utility>

namespace ui {

TransitionContext::TransitionContext(std::shared_ptr<View> containerView, std::weak_ptr<ViewController> from,
                                     std::weak_ptr<ViewController> to, bool presenting, bool animated,
                                     std::function<void(bool completed)> finish)
    : containerView_(std::move(containerView)), from_(std::move(from)), to_(std::move(to)), presenting_(presenting),
      animated_(animated), finish_(std::move(finish)) {}

void TransitionContext::completeTransition(bool didComplete) {
    if (complete_) return;
    complete_ = true;
    auto finish = std::exchange(finish_, {});
    if (finish) finish(didComplete && !cancelled_);
}

ViewControllerAnimatedTransitioning::~ViewControllerAnimatedTransitioning() = default;
ViewControllerTransitioningDelegate::~ViewControllerTransitioningDelegate() = default;

} // namespace ui
