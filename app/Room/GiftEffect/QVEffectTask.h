#pragma once

// One queued or running effect of the live-house effect layer: a small
// particle burst (type 1), a big one (type 2) or a frame animation (type 3).
// Main thread only.

#include <cstdint>
#include <memory>

namespace gfx {
class Image;
}
namespace ui {
class View;
}
class QVFrameEffect;

struct QVEffectTask {
    std::uint64_t type = 0;
    std::uint64_t state = 0;
    double playDuration = 0;
    double dismissDuration = 0;
    std::shared_ptr<gfx::Image> giftImage;
    std::uint64_t giftCount = 0;
    std::shared_ptr<QVFrameEffect> frameEffect;
    std::shared_ptr<ui::View> effectView;
    double curDuration = 0;
    bool hasBeganFade = false;
};

// The task of the second copy of the layer (QVGiftEffectView): the same.
using QVGiftEffectTask = QVEffectTask;
