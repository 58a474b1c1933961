#pragma once

// One key point of a frame-effect actor: where the image's top-left corner
// goes, and its opacity, scale and turn once the step ending here is over.
// Immutable after loading; copies are plain values.

#include "platform/gfx/Point.h"

struct QVFramePoint {
    gfx::Point position;  // coordinate units
    double alpha = 1;     // 0...1
    double scale = 1;
    double rotate = 0;    // radians, clockwise on screen
    double time = 0.04;   // seconds of the step that ends here
};
