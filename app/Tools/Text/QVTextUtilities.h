#pragma once

#include <cstdint>

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Size.h"

namespace ui {
class View;
}

// UIViewContentMode numbering.
using QVViewContentMode = std::int64_t;

// The main screen's scale, read once.
double QVScreenScale();
// T with T(before[i]) = after[i]; the identity when either is missing or the
// points do not fix one (collinear points).
gfx::AffineTransform QVCGAffineTransformGetFromPoints(const gfx::Point* before, const gfx::Point* after);
// From the coordinates of `from` to those of `to` (also across windows);
// the identity when either is missing.
gfx::AffineTransform QVCGAffineTransformGetFromViews(const ui::View* from, const ui::View* to);
// The rectangle the content takes inside the box under a content mode.
gfx::Rect QVCGRectFitWithContentMode(QVViewContentMode mode, gfx::Rect box, gfx::Size size);
