#pragma once

#include "platform/gfx/Rect.h"
#include "platform/gfx/Transform3D.h"

namespace gfx {

class Context;
class Image;

// Draws `image` into `rect` seen through `transform` (applied to the rect's
// points in the context's current space), perspective included. Cairo maps
// only affinely; this samples through a projective map with pixman. Draws
// nothing when part of the picture would land at or behind the eye.
void drawImageProjected(Context& context, const Image& image, const Rect& rect, const Transform3D& transform);

} // namespace gfx
