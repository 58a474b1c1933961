#pragma once

// An image that plays as a sequence of frames in QVAnimatedImageView.

#include <cstdint>
#include <memory>

namespace gfx {
class Image;
}

class QVAnimatedImage {
public:
    virtual ~QVAnimatedImage() = default;
    virtual std::uint64_t animatedImageCount() const = 0;
    // Loops to play; 0 without end.
    virtual std::uint64_t animatedImageRepeatCount() const = 0;
    // Memory of one decoded frame, for the frame buffer's bound.
    virtual std::uint64_t animatedImageBytesPerFrame() const = 0;
    // May be slow: called on the view's decode queue.
    virtual std::shared_ptr<gfx::Image> animatedImageAtIndex(std::uint64_t index) const = 0;
    // Seconds the frame stays on screen.
    virtual double animatedImageDurationAtIndex(std::uint64_t index) const = 0;
};
