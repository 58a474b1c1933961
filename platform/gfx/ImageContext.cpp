#include "platform/gfx/ImageContext.h"

#include <cairo.h>
#include <cmath>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"

namespace gfx {

ImageContext::ImageContext(Size size, bool opaque, double scale)
    : size_(size), scale_(scale > 0 ? scale : 1), opaque_(opaque) {
    int width = size.width > 0 ? static_cast<int>(std::ceil(size.width * scale_ - 1e-9)) : 0;
    int height = size.height > 0 ? static_cast<int>(std::ceil(size.height * scale_ - 1e-9)) : 0;
    bitmap_ = std::make_unique<Bitmap>(width, height);
    if (opaque && !bitmap_->isEmpty()) bitmap_->fill(Color::blackColor());
    context_ = std::make_unique<Context>(*bitmap_);
    context_->scale(scale_, scale_);
    context_->setBaseScale(scale_);
}

ImageContext::~ImageContext() = default;

bool ImageContext::isValid() const { return !bitmap_->isEmpty(); }

std::shared_ptr<Image> ImageContext::image() const {
    if (!isValid()) return nullptr;
    cairo_surface_flush(bitmap_->cairoSurface());
    auto image = Image::withBitmap(bitmap_->copy(), scale_);
    image->opaque_ = opaque_;
    return image;
}

} // namespace gfx
