#pragma once

// The photo rules: long and wide photo tests, the size bound applied to a
// picked photo before it is posted, orientation fixing, scaling and cutting,
// stretchable skin images, the square avatar crop, reading a photo's pixel
// size without decoding it, and a drawn button image. Missing images give
// null; nothing here reports errors.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

namespace gfx {
class Image;
}

class ImageAdditions {
public:
    using ImagePtr = std::shared_ptr<gfx::Image>;

    ImageAdditions() = delete;

    // One side more than 3 times the other.
    static bool isLongwidePhoto(const ImagePtr& image);
    // One side more than 2.9 times the other.
    static bool isSuperRatioImage(const ImagePtr& image);
    // Bounds a photo to post: 1600 for a super-ratio photo, else 720; the
    // photo itself when both sides are within the bound.
    static ImagePtr compressImageIfNeed(const ImagePtr& image);
    // An upright copy at scale 1 within the bound (null for an orientation
    // outside the eight). A very long or wide photo
    // holds its shorter side to the bound instead of its longer one.
    static ImagePtr scaleAndRotateImage(const ImagePtr& image, int bound);
    // The pixel size scaleAndRotateImage draws the stored pixels at (before
    // turning): for an image of `size` points and `pixelSize` pixels.
    static gfx::Size boundedPixelSize(gfx::Size size, gfx::Size pixelSize, int bound);
    // The picture redrawn upright at scale 1, at its size in points; the image itself when upright.
    static ImagePtr fixOrientation(const ImagePtr& image);

    // The picture stretched into a canvas of `size` at `scale`.
    static ImagePtr scaleImage(const ImagePtr& image, gfx::Size size, double scale);
    // The picture stretched to its size × factor, at scale 1.
    static ImagePtr scaleImage(const ImagePtr& image, float factor);
    static ImagePtr scaleImageForImage(const ImagePtr& image, float factor) { return scaleImage(image, factor); }
    // The picture fitted inside `size` (whole-point margins), at scale 1.
    static ImagePtr scaleToSize(const ImagePtr& image, gfx::Size size);

    // The pixels inside `rect` (pixel coordinates; rounded outwards to whole
    // pixels and cut to the picture) at scale 1, upright.
    static ImagePtr clipImage(const ImagePtr& image, const gfx::Rect& rect);
    // The same at `scale`, correcting a cut that came out larger than asked.
    static ImagePtr getSubImage(const ImagePtr& image, double scale, const gfx::Rect& rect);
    // Covers `size` at the screen's resolution, cut in the middle.
    static ImagePtr middleScaleImage(const ImagePtr& image, gfx::Size size);
    // Fits a picture for showing in `size`: scaled and cut when large, as it
    // is when small, cut without scaling in between.
    static ImagePtr suitableScaleImage(const ImagePtr& image, gfx::Size size);
    // The leading part of a long or wide photo with sides 2 : 1.
    static ImagePtr longwidePhotoToNormal(const ImagePtr& image);
    // The top square of a portrait picture, the middle square of a landscape
    // one (point sizes taken as pixels), at scale 1; the image itself when square.
    static ImagePtr cutIntoImageToSquare(const ImagePtr& image);

    // The first picture's pixel size from its headers; zero when unreadable.
    static gfx::Size imageSizeWithData(std::span<const std::uint8_t> data);

    // The skin image of the key, stretchable from its middle row and column.
    static ImagePtr middleStretchableImageWithKey(std::string_view key);
    // The same for an image of the main bundle.
    static ImagePtr middleStretchableImageWithOutSupportSkin(std::string_view name);

    // The picture with rounded corners in a canvas of `size` (whole pixels, scale 1).
    static ImagePtr createRoundedRectImage(const ImagePtr& image, gfx::Size size, double cornerRadius);
    // A button face of `fill` with a border, over a strip in `shadow` peeking
    // out below it; drawn at the screen's whole scale, returned at scale 1.
    static ImagePtr imageForRHCButton(const gfx::Color& fill, const gfx::Color& border, const gfx::Color& shadow,
                                      double radius, double borderWidth, const gfx::Rect& frame);
};
