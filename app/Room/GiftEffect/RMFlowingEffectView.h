#pragma once

// The narrow column in which like hearts rise: each picture handed to it
// starts at the bottom centre, pops up, swells, sways and drifts along a
// random curve towards the upper part of the column while it fades, then
// disappears with its animation. Touches pass through. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace gfx {
class Image;
}
namespace ui {
class AnimationGroup;
}

class RMFlowingEffectView : public ui::View {
public:
    // A frame without width or height becomes 44 x 450 at its origin.
    static std::shared_ptr<RMFlowingEffectView> create(const gfx::Rect& frame = {});
    explicit RMFlowingEffectView(const gfx::Rect& frame);

    // Adds one heart; nothing for an image without a bitmap.
    void addImage(const std::shared_ptr<gfx::Image>& image, gfx::Size size);
    // The heart's animation group for a heart of that frame.
    std::shared_ptr<ui::AnimationGroup> newAnimation(const gfx::Rect& frame);

    // Whole numbers 0...n-1 for U(n); tests set a repeatable source.
    void setRandomSource(std::function<std::uint32_t()> source) { random_ = std::move(source); }
    std::size_t heartCount() const { return subviews().size(); }

private:
    std::uint32_t uniform(double n);
    double sign();

    std::function<std::uint32_t()> random_;
};
