#pragma once

#include <string_view>

#include "platform/ui/AnimationValue.h"

namespace ui {

class View;

// Turns property changes into animations while an animation block (or an
// implicit action) is collecting them on this thread.
class ViewAnimationRecorder {
public:
    // Called by a view just before an animatable value changes from `from` to `to`.
    static void recordChange(View& view, std::string_view keyPath, const AnimationValue& from,
                             const AnimationValue& to, bool implicitAnimations);
};

} // namespace ui
