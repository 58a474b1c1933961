#pragma once

// An offscreen canvas of a size in points, the way screens draw images of
// their own: a scale of 0 takes the main screen's.

#include "platform/gfx/ImageContext.h"

class QVImageContext : public gfx::ImageContext {
public:
    // An opaque canvas starts black, a transparent one clear. Sizes that give
    // no pixel make an invalid canvas.
    QVImageContext(gfx::Size size, bool opaque, double scale);
};
