#pragma once

// One queued or running gift effect of the single-anchor room's effect
// layer: a frame effect that plays for its totalTime. Main thread only.

#include <cstdint>
#include <memory>

namespace ui {
class View;
}
class QVFrameEffect;

struct RMEffectTask {
    std::uint64_t state = 0;
    double playDuration = 0;
    double dismissDuration = 0;
    std::shared_ptr<QVFrameEffect> frameEffect;
    std::shared_ptr<ui::View> effectView;
    double curDuration = 0;
    bool hasBeganFade = false;
};
