#include "app/Tools/Category/ImageAdditions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <spdlog/spdlog.h>

#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/QVImageContext.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/ui/LayerRenderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace {

using ImagePtr = ImageAdditions::ImagePtr;

double screenScale() { return ui::Screen::main().scale(); }

bool isValidOrientation(gfx::ImageOrientation orientation) {
    const int value = static_cast<int>(orientation);
    return value >= static_cast<int>(gfx::ImageOrientation::Up) &&
           value <= static_cast<int>(gfx::ImageOrientation::RightMirrored);
}

// The stored pixels inside `rect`, the rectangle first rounded outwards to
// whole pixels and cut to the bitmap; null when nothing is left.
std::shared_ptr<const gfx::Bitmap> cutPixels(const gfx::Bitmap& source, const gfx::Rect& rect) {
    if (source.isEmpty() || !(rect.width() > 0) || !(rect.height() > 0)) return nullptr;
    const double x0 = std::max(0.0, std::floor(rect.minX()));
    const double y0 = std::max(0.0, std::floor(rect.minY()));
    const double x1 = std::min<double>(source.width(), std::ceil(rect.maxX()));
    const double y1 = std::min<double>(source.height(), std::ceil(rect.maxY()));
    if (x1 <= x0 || y1 <= y0) return nullptr;
    const int left = static_cast<int>(x0), top = static_cast<int>(y0);
    auto cut = std::make_shared<gfx::Bitmap>(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
    if (cut->isEmpty()) return nullptr;
    const std::size_t rowBytes = static_cast<std::size_t>(cut->width()) * 4;
    for (int row = 0; row < cut->height(); ++row)
        std::memcpy(cut->mutableData() + static_cast<std::size_t>(row) * cut->stride(),
                    source.data() + static_cast<std::size_t>(top + row) * source.stride() + left * 4, rowBytes);
    cut->markDirty();
    return cut;
}

// The picture (orientation applied) stretched over a canvas of `size` at `scale`.
ImagePtr redrawn(const gfx::Image& image, gfx::Size size, double scale, const gfx::Rect& placed) {
    QVImageContext canvas(size, false, scale);
    if (!canvas.isValid()) return nullptr;
    image.drawInRect(canvas.context(), placed);
    return canvas.image();
}

ImagePtr redrawn(const gfx::Image& image, gfx::Size size, double scale) {
    return redrawn(image, size, scale, {0, 0, size.width, size.height});
}

} // namespace

bool ImageAdditions::isLongwidePhoto(const ImagePtr& image) {
    if (!image) return false;
    const gfx::Size size = image->size();
    return size.height / size.width > 3 || size.width / size.height > 3;
}

bool ImageAdditions::isSuperRatioImage(const ImagePtr& image) {
    if (!image) return false;
    const gfx::Size size = image->size();
    return size.height / size.width > 2.9 || size.width / size.height > 2.9;
}

ImagePtr ImageAdditions::compressImageIfNeed(const ImagePtr& image) {
    if (!image) return nullptr;
    const int bound = isSuperRatioImage(image) ? 1600 : 720;
    const gfx::Size size = image->size();
    if (size.width > bound || size.height > bound) return scaleAndRotateImage(image, bound);
    return image;
}

gfx::Size ImageAdditions::boundedPixelSize(gfx::Size size, gfx::Size pixelSize, int bound) {
    const double w = size.width, h = size.height;
    double limit = bound;
    if (h >= 2.9 * w || w >= 2.9 * h) {
        if (w > h && h >= limit) limit = limit * w / h;
        else if (w < h && w >= limit) limit = limit * h / w;
        else limit = std::max(w, h);
        limit = std::trunc(limit);
    }
    const double pw = pixelSize.width, ph = pixelSize.height;
    if (pw <= limit && ph <= limit) return pixelSize;
    const double ratio = pw / ph;
    if (ratio > 1) return {limit, std::round(static_cast<float>(limit / ratio))};
    return {std::round(static_cast<float>(limit * ratio)), limit};
}

ImagePtr ImageAdditions::scaleAndRotateImage(const ImagePtr& image, int bound) {
    if (!image || image->isEmpty()) return nullptr;
    if (!isValidOrientation(image->orientation())) {
        spdlog::error("scaleAndRotateImage: Invalid image orientation");
        return nullptr;
    }
    gfx::Size canvas = boundedPixelSize(image->size(), image->pixelSize(), bound);
    if (gfx::orientationSwapsAxes(image->orientation())) std::swap(canvas.width, canvas.height);
    // Drawing honours the orientation, so the stored pixels come out upright.
    return redrawn(*image, canvas, 1);
}

ImagePtr ImageAdditions::fixOrientation(const ImagePtr& image) {
    if (!image || image->orientation() == gfx::ImageOrientation::Up) return image;
    const gfx::Size size = image->size();
    return redrawn(*image, {std::trunc(size.width), std::trunc(size.height)}, 1);
}

ImagePtr ImageAdditions::scaleImage(const ImagePtr& image, gfx::Size size, double scale) {
    if (!image) return nullptr;
    return redrawn(*image, size, scale);
}

ImagePtr ImageAdditions::scaleImage(const ImagePtr& image, float factor) {
    if (!image) return nullptr;
    const gfx::Size size = image->size();
    return redrawn(*image, {size.width * factor, size.height * factor}, 1);
}

ImagePtr ImageAdditions::scaleToSize(const ImagePtr& image, gfx::Size size) {
    if (!image || image->isEmpty()) return nullptr;
    const gfx::Size pixels = image->pixelSize();
    const float r = std::min(static_cast<float>(size.width / pixels.width),
                             static_cast<float>(size.height / pixels.height));
    const gfx::Size drawn{pixels.width * r, pixels.height * r};
    const gfx::Rect placed{std::trunc((size.width - drawn.width) / 2), std::trunc((size.height - drawn.height) / 2),
                           drawn.width, drawn.height};
    return redrawn(*image, size, 1, placed);
}

ImagePtr ImageAdditions::clipImage(const ImagePtr& image, const gfx::Rect& rect) {
    if (!image) return nullptr;
    auto cut = cutPixels(image->bitmap(), rect);
    return cut ? gfx::Image::withBitmap(cut, 1) : nullptr;
}

ImagePtr ImageAdditions::getSubImage(const ImagePtr& image, double scale, const gfx::Rect& rect) {
    if (!image) return nullptr;
    const gfx::Bitmap& bitmap = image->bitmap();
    auto cut = cutPixels(bitmap, rect);
    if (!cut) return nullptr;
    if (cut->width() != rect.width() || cut->height() != rect.height()) {
        const double width = rect.width() - std::trunc(cut->width() - rect.width());
        const double height = rect.height() - std::trunc(cut->height() - rect.height());
        cut = cutPixels(bitmap, {rect.minX(), rect.minY(), width, height});
        if (!cut) return nullptr;
    }
    return gfx::Image::withBitmap(cut, scale);
}

ImagePtr ImageAdditions::middleScaleImage(const ImagePtr& image, gfx::Size size) {
    if (!image) return nullptr;
    const double c = screenScale();
    const gfx::Size own = image->size();
    const float factor = own.width < own.height ? static_cast<float>(c * size.width / own.width)
                                                : static_cast<float>(c * size.height / own.height);
    auto scaled = scaleImage(image, factor);
    if (!scaled) return nullptr;
    const gfx::Size cover = scaled->size();
    const double w = size.width * c, h = size.height * c;
    return getSubImage(scaled, c, {(cover.width - w) / 2, (cover.height - h) / 2, w, h});
}

ImagePtr ImageAdditions::suitableScaleImage(const ImagePtr& image, gfx::Size size) {
    if (!image) return nullptr;
    const double c = screenScale();
    const gfx::Size own = image->size();
    const double w = own.width, h = own.height;
    const double cutW = size.width * c, cutH = size.height * c;
    if (std::min(w, h) >= size.width) {
        const bool landscape = w > h;
        auto scaled = scaleImage(image, static_cast<float>(landscape ? c * size.height / h : c * size.width / w));
        if (!scaled) return nullptr;
        const gfx::Size big = scaled->size();
        const gfx::Point origin = landscape ? gfx::Point{(big.width - cutW) / 2, 0}
                                            : gfx::Point{0, (big.height - cutH) / 2};
        return getSubImage(scaled, c, {origin.x, origin.y, cutW, cutH});
    }
    if (std::max(w, h) <= size.width) return image;
    const gfx::Point origin = w >= h ? gfx::Point{(w - cutW) / 2, 0} : gfx::Point{0, (h - cutH) / 2};
    return getSubImage(image, c, {origin.x, origin.y, cutW, cutH});
}

ImagePtr ImageAdditions::longwidePhotoToNormal(const ImagePtr& image) {
    if (!image) return nullptr;
    const gfx::Size size = image->size();
    if (size.width > size.height) return clipImage(image, {0, 0, 2 * size.height, size.height});
    return clipImage(image, {0, 0, size.width, 2 * size.width});
}

ImagePtr ImageAdditions::cutIntoImageToSquare(const ImagePtr& image) {
    if (!image) return nullptr;
    const gfx::Size size = image->size();
    if (size.width == size.height) return image;
    if (size.height > size.width) return clipImage(image, {0, 0, size.width, size.width});
    return clipImage(image, {(size.width - size.height) / 2, 0, size.height, size.height});
}

gfx::Size ImageAdditions::imageSizeWithData(std::span<const std::uint8_t> data) {
    auto size = gfx::Image::imageSizeWithoutDecoding(data);
    if (!size) return {};
    return {static_cast<float>(size->width), static_cast<float>(size->height)};
}

namespace {

ImagePtr stretchableFromMiddle(const ImagePtr& image) {
    if (!image) return nullptr;
    const gfx::Size size = image->size();
    return image->stretchableImage(static_cast<int>(size.width / 2), static_cast<int>(size.height / 2));
}

} // namespace

ImagePtr ImageAdditions::middleStretchableImageWithKey(std::string_view key) {
    return stretchableFromMiddle(ImageResource::imageForKey(key));
}

ImagePtr ImageAdditions::middleStretchableImageWithOutSupportSkin(std::string_view name) {
    return stretchableFromMiddle(ImageResource::imageNamed(name));
}

ImagePtr ImageAdditions::createRoundedRectImage(const ImagePtr& image, gfx::Size size, double cornerRadius) {
    if (!image) return nullptr;
    const gfx::Size pixels{std::trunc(size.width), std::trunc(size.height)};
    QVImageContext canvas(pixels, false, 1);
    if (!canvas.isValid()) return nullptr;
    gfx::Context& context = canvas.context();
    const gfx::Rect whole{0, 0, pixels.width, pixels.height};
    if (static_cast<float>(cornerRadius) == 0) context.clipToRect(whole);
    else context.clipToPath(gfx::Path::withRoundedRect(whole, cornerRadius));
    image->drawInRect(context, whole);
    return canvas.image();
}

ImagePtr ImageAdditions::imageForRHCButton(const gfx::Color& fill, const gfx::Color& border, const gfx::Color& shadow,
                                           double radius, double borderWidth, const gfx::Rect& frame) {
    const double g = std::trunc(screenScale());
    const double width = frame.width() * g;
    auto canvas = ui::View::create({0, 0, width, (frame.height() + 2) * g});
    canvas->setBackgroundColor(gfx::Color::clearColor());

    auto strip = ui::View::create({0, canvas->bounds().height() - 10 * g, width, 10 * g});
    strip->setBackgroundColor(gfx::Color::clearColor());
    strip->setCornerRadius(radius * g);
    strip->setBorderWidth(6);
    strip->setBorderColor(shadow);
    canvas->addSubview(strip);

    const gfx::Rect faceFrame{0, 0, width, frame.height() * g};
    auto face = ui::View::create(faceFrame);
    face->setBackgroundColor(fill);
    face->setCornerRadius(radius * g);
    auto outline = ui::View::create(faceFrame);
    outline->setBackgroundColor(gfx::Color::clearColor());
    outline->setBorderWidth(borderWidth * g);
    outline->setBorderColor(border);
    outline->setCornerRadius(radius * g);
    face->addSubview(outline);
    canvas->addSubview(face);

    ui::LayerRenderer renderer(1);
    gfx::Bitmap pixels = renderer.renderView(*canvas, false);
    if (pixels.isEmpty()) return nullptr;
    return gfx::Image::withBitmap(std::move(pixels), 1);
}
