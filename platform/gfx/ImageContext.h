#pragma once

#include <memory>

#include "platform/gfx/Context.h"
#include "platform/gfx/Size.h"

namespace gfx {

class Bitmap;
class Image;

// An offscreen canvas of a size in points at a scale: draw through context()
// (in points) and take the picture with image() as often as needed.
class ImageContext {
public:
    // An opaque canvas starts black and makes opaque images; otherwise it starts clear.
    ImageContext(Size size, bool opaque, double scale);
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    // False when the size has no pixels (nothing drawn will show).
    bool isValid() const;
    Context& context() { return *context_; }
    Size size() const { return size_; }
    double scale() const { return scale_; }
    const Bitmap& bitmap() const { return *bitmap_; }
    // A snapshot of the canvas as an upright image at the canvas scale; null when invalid.
    std::shared_ptr<Image> image() const;

private:
    Size size_;
    double scale_;
    bool opaque_;
    std::unique_ptr<Bitmap> bitmap_;
    std::unique_ptr<Context> context_;
};

} // namespace gfx
