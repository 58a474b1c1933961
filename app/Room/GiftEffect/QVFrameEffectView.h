#pragma once

// Plays one frame effect over the room's video: each actor is a looping
// image sequence (0.08 s a frame) that jumps from key point to key point in
// step with the display link, in a square coordinate space scaled to the
// view's width (in landscape the square's lower quarter lies below the
// bottom). A count above 1 fades in a badge at the right edge.
//
// Main thread only. The host adds the view, calls playEffect() once and
// removes the view after the effect's totalTime; the player stops its own
// link when every actor has passed its last key point and reports nothing.
// The link runs only while the view has a superview and a window.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace base {
class DisplayLink;
}
class QVAnimatedImageView;
class QVFrameEffect;
class QVFrameEffectNumView;

class QVFrameEffectView : public ui::View {
public:
    struct FrameState {
        double time = 0;
        std::size_t stepIndex = 0;
        bool finished = false;
    };

    static std::shared_ptr<QVFrameEffectView> create(const gfx::Rect& frame);
    explicit QVFrameEffectView(const gfx::Rect& frame);
    ~QVFrameEffectView() override;

    // Ignored for null or when an effect is already set.
    void playEffect(const std::shared_ptr<QVFrameEffect>& effect);
    // Applies one display frame of `seconds` to every actor (the link's step).
    void tick(double seconds);
    void tickFirstFrame();
    void finish();

    const std::shared_ptr<QVFrameEffect>& effect() const { return effect_; }
    const std::vector<std::shared_ptr<ui::View>>& frameViews() const { return frameViews_; }
    const std::vector<std::shared_ptr<QVAnimatedImageView>>& frameAnimViews() const { return frameAnimViews_; }
    const std::vector<FrameState>& frameStates() const { return frameStates_; }
    const std::shared_ptr<QVFrameEffectNumView>& numView() const { return numView_; }
    bool isTicking() const;

    void layoutSubviews() override;
    void didMoveToWindow() override;
    void didMoveToSuperview() override;

private:
    void layoutForSize();
    void adjustNumView();
    void didMoved();
    void step(base::DisplayLink& link);
    void apply(std::size_t actor, std::size_t point);

    std::shared_ptr<QVFrameEffect> effect_;
    std::vector<std::shared_ptr<ui::View>> frameViews_;
    std::vector<std::shared_ptr<QVAnimatedImageView>> frameAnimViews_;
    std::vector<FrameState> frameStates_;
    std::shared_ptr<base::DisplayLink> link_;
    std::shared_ptr<QVFrameEffectNumView> numView_;
};
