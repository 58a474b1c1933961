#pragma once

#include <memory>

namespace gfx {
class Bitmap;
}

// One stage of the camera's filter chain: a frame in, a frame out. Stages
// run on the camera's thread; their setters may come from the main thread.
class QVLiveFilter {
public:
    virtual ~QVLiveFilter() = default;
    virtual std::shared_ptr<const gfx::Bitmap> processFrame(const std::shared_ptr<const gfx::Bitmap>& frame) = 0;
};
