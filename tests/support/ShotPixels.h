#pragma once

// Counting pixels of the screenshots the app's scripts write.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

namespace testing_support {

// How many pixels of a shot's area (in points; the shots are at 2x) are
// within `tolerance` of `color`.
int pixelsLike(const gfx::Bitmap& shot, gfx::Color color, gfx::Rect area, double tolerance);

} // namespace testing_support
