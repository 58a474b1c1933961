#pragma once
// The cards' own presentation: the card comes up from below the screen on a
// spring over a dimmed presenter, and leaves by an animation of its screen's.

#include <functional>
#include <memory>

#include "platform/ui/ViewControllerTransitioning.h"
#include "platform/ui/View.h"

namespace usercards {

// Puts the card screen's root over the container, lets `layout` place the
// card, dims the presenter and springs `card` up from below to where it was
// placed. With no card the transition ends at once.
void presentCardFromBelow(const std::shared_ptr<ui::TransitionContext>& context, const std::shared_ptr<ui::View>& root,
                          const std::shared_ptr<ui::View>& card, double duration,
                          const std::function<void()>& layout);

// Runs `animations` with the presenter's tint coming back, then ends the
// transition.
void dismissCard(const std::shared_ptr<ui::TransitionContext>& context, double duration,
                 std::function<void()> animations);

} // namespace usercards
