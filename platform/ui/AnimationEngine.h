#pragma once

#include <memory>
#include <vector>

#include "platform/gfx/Rect.h"

namespace base {
class DisplayLink;
}

namespace ui {

class View;
struct AttachedAnimation;

// Runs the views' animations on the display link of the main run loop: each
// tick marks what the moving views cover (before and after) for redrawing,
// tells delegates about starts and ends, and drops finished animations. The
// link pauses while nothing animates.
class AnimationEngine {
public:
    static AnimationEngine& shared();

    // Starts watching a view that has animations.
    void track(View& view);
    // One step at the clock's present time (the display link calls this).
    void tick();
    std::size_t trackedViewCount() const { return views_.size(); }
    // Motion driven by its own display link (a decelerating or bouncing
    // scroll view) counts as animation for whoever waits for the screen to settle.
    void motionBegan() { ++motions_; }
    void motionEnded() {
        if (motions_ > 0) --motions_;
    }
    bool isAnimating() const { return !views_.empty() || motions_ > 0; }

    // Tells everyone waiting for an animation that it ended.
    static void finish(AttachedAnimation& attached, bool finished);

private:
    AnimationEngine() = default;
    void ensureLink();

    struct Tracked {
        std::weak_ptr<View> view;
        gfx::Rect lastExtent;  // window coordinates
    };
    std::vector<Tracked> views_;
    std::size_t motions_ = 0;
    std::shared_ptr<base::DisplayLink> link_;
    const void* linkClock_ = nullptr;  // the clock the link's frame grid was made on
};

} // namespace ui
