#pragma once

#include "platform/gfx/Transform3D.h"

namespace ui {

// Layers use the drawing layer's 4×4 transform.
using Transform3D = gfx::Transform3D;

} // namespace ui
