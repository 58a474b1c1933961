#pragma once

#include "platform/ui/Transform3D.h"

namespace ui {

// The x-y part of a transform taken apart: a scale and shear, then a turn,
// then a move. Blending these parts keeps a turning view rigid half-way.
struct TransformParts {
    double scaleX = 1;
    double scaleY = 1;
    double shear = 0;
    double rotation = 0;  // radians
    double translateX = 0;
    double translateY = 0;

    static TransformParts of(const Transform3D& transform);
    // The parts put back into `base`'s matrix (its depth and perspective entries kept).
    Transform3D rebuilt(const Transform3D& base = {}) const;
};

} // namespace ui
