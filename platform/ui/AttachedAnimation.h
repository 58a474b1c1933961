#pragma once

#include <memory>
#include <string>

namespace gfx {
class Image;
}

namespace ui {

class Animation;
class AnimationTracker;

// An animation as a view runs it: its own copy, when it began (media time),
// and who waits for its end.
struct AttachedAnimation {
    std::string key;
    std::shared_ptr<Animation> animation;
    double begin = 0;
    bool started = false;
    bool ended = false;
    // Completion groups (animation blocks, transactions) this animation counts in.
    std::shared_ptr<AnimationTracker> tracker;
    std::shared_ptr<AnimationTracker> transactionTracker;
    // The old look of the view, for a transition.
    std::shared_ptr<gfx::Image> transitionSnapshot;
};

} // namespace ui
