#pragma once

// The app's image toolbox: images from colours, drawing blocks, emoji and
// small GIFs; decoding ahead of drawing; drawing by content mode; resizing,
// cropping, insetting, rounding, rotating, flipping and tinting; and two blur
// families. Every operation returns a new image (or null) and leaves its
// input alone; missing input gives null, never an error.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/gfx/BlendMode.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/EdgeInsets.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/ContentMode.h"

namespace base {
class Object;
}

namespace gfx {
class Bitmap;
class Context;
class Image;
} // namespace gfx

using QVImagePtr = std::shared_ptr<gfx::Image>;

// A copy of `bitmap` in the drawing format, so that drawing it later costs
// nothing more; null for null input (and the input itself when no copy can be made).
std::shared_ptr<const gfx::Bitmap> QVCreateDecodedBitmap(const std::shared_ptr<const gfx::Bitmap>& bitmap);

class ImageQVAdd {
public:
    ImageQVAdd() = delete;

    // --- Decoding ahead of time
    // True for animated images and for images marked decoded.
    static bool isImageDecoded(const gfx::Image& image);
    static void setIsImageDecoded(const gfx::Image& image, bool decoded);
    // The image itself when decoded already or without pixels; otherwise a
    // decoded copy (same scale and orientation), marked decoded.
    static QVImagePtr imageByDecoded(const QVImagePtr& image);

    // --- Making images (transparent canvases at the screen's scale)
    static QVImagePtr imageWithColor(const gfx::Color& color);
    // Null without a colour or for a width or height of 0 or less.
    static QVImagePtr imageWithColor(std::optional<gfx::Color> color, gfx::Size size);
    static QVImagePtr imageWithSize(gfx::Size size, const std::function<void(gfx::Context&)>& drawBlock);
    // The emoji of `text` drawn into a square of `size` points; null for an
    // empty text, a size below 1 or a text without emoji.
    static QVImagePtr imageWithEmoji(std::string_view text, double size);
    // The first page of a PDF, from a base::Data of its bytes or a base::String
    // holding a file URL ("file:///..."): drawn at its crop box's size, or into
    // a canvas of `size` points (the page keeps its size and sits at the
    // canvas's bottom left, as PDF space has its origin there). Null for any
    // other input, an unreadable document (logged) or a document without pages.
    // At the screen's scale, or lower (logged) where that would pass the
    // decoded-image pixel limit.
    static QVImagePtr imageWithPDF(const std::shared_ptr<base::Object>& dataOrURL);
    static QVImagePtr imageWithPDF(const std::shared_ptr<base::Object>& dataOrURL, gfx::Size size);
    // At least 16 bytes, "GIF" first, more than one frame.
    static bool isAnimatedGIFData(std::span<const std::uint8_t> data);
    // All frames of a GIF as one animated image: each frame repeated by its
    // delay in 1/50 s units (divided by their common divisor); a still image
    // for one frame; null for unreadable data.
    static QVImagePtr imageWithSmallGIFData(std::span<const std::uint8_t> data, double scale);
    // The delay a GIF frame plays for: below 0.02 s counts 0.1 s.
    static double playedGIFDelay(double declaredDelay);

    // --- Reading
    // The stored (premultiplied) colour of the pixel under a point; nothing outside the image.
    static std::optional<gfx::Color> colorAtPoint(const gfx::Image& image, gfx::Point point);
    static bool hasAlphaChannel(const gfx::Image& image);

    // --- Drawing by content mode. Aspect fit scales by the smaller of the two
    // ratios (the picture stays inside), aspect fill by the larger (the
    // rectangle is covered). Unknown modes draw nothing.
    static void drawInRect(const gfx::Image& image, gfx::Context& context, const gfx::Rect& rect,
                           ui::ContentMode mode, bool clipsToBounds);
    // Where drawInRect puts the picture; nothing for unknown modes.
    static std::optional<gfx::Rect> rectForContentMode(gfx::Size imageSize, const gfx::Rect& rect,
                                                       ui::ContentMode mode);

    // --- New images from this one
    static QVImagePtr imageByResizeToSize(const QVImagePtr& image, gfx::Size size);
    static QVImagePtr imageByResizeToSize(const QVImagePtr& image, gfx::Size size, ui::ContentMode mode);
    // A rectangle in points; keeps scale and orientation.
    static QVImagePtr imageByCropToRect(const QVImagePtr& image, const gfx::Rect& rect);
    // Negative insets grow the canvas; the new area takes `color` (clear without one).
    static QVImagePtr imageByInsetEdge(const QVImagePtr& image, const gfx::EdgeInsets& insets,
                                       std::optional<gfx::Color> color);
    static QVImagePtr imageByRoundCornerRadius(const QVImagePtr& image, double radius);
    // Rounds the named corners (gfx::RectCorner bits; top is the picture's
    // top) inside a border of `borderWidth`, stroked in `borderColor` when
    // given. A border of half the shorter side or more leaves a clear image.
    static QVImagePtr imageByRoundCornerRadius(const QVImagePtr& image, double radius, unsigned corners,
                                               double borderWidth,
                                               std::optional<gfx::Color> borderColor = std::nullopt);
    // Positive angles turn counter-clockwise; `fitSize` grows the canvas to the turned picture.
    static QVImagePtr imageByRotate(const QVImagePtr& image, double radians, bool fitSize);
    static QVImagePtr imageByRotateLeft90(const QVImagePtr& image);
    static QVImagePtr imageByRotateRight90(const QVImagePtr& image);
    static QVImagePtr imageByRotate180(const QVImagePtr& image);
    static QVImagePtr imageByFlipVertical(const QVImagePtr& image);
    static QVImagePtr imageByFlipHorizontal(const QVImagePtr& image);
    // The picture's shape filled with the colour.
    static QVImagePtr imageByTintColor(const QVImagePtr& image, const gfx::Color& color);
    // Stretches from its middle pixel row and column.
    static QVImagePtr qv_stretchableImageWithCenter(const QVImagePtr& image);

    // --- Blur with saturation, tint and mask
    static QVImagePtr imageByGrayscale(const QVImagePtr& image);
    static QVImagePtr imageByBlurSoft(const QVImagePtr& image);
    static QVImagePtr imageByBlurLight(const QVImagePtr& image);
    static QVImagePtr imageByBlurExtraLight(const QVImagePtr& image);
    static QVImagePtr imageByBlurDark(const QVImagePtr& image);
    static QVImagePtr imageByBlurWithTint(const QVImagePtr& image, const gfx::Color& tint);
    static QVImagePtr imageByBlurRadius(const QVImagePtr& image, double radius, std::optional<gfx::Color> tint,
                                        gfx::BlendMode tintMode, double saturation, const QVImagePtr& mask);

    // How a blur radius in points becomes box passes at a scale.
    struct BlurPlan {
        double pixelRadius;  // raised to 2 when smaller
        int box;             // odd
        int passes;          // 1...3
    };
    static BlurPlan blurPlan(double radius, double scale);
    // The saturation matrix as 16-bit weights over 256, rows by input channel
    // (blue, green, red, alpha), columns by output channel in the same order.
    static std::array<std::int16_t, 16> saturationMatrix(double saturation);

    // --- Repeated box blur
    static QVImagePtr blurredImageWithRadius(const QVImagePtr& image, double radius);
    static QVImagePtr blurredImageWithRadius(const QVImagePtr& image, double radius, int iterations,
                                             std::optional<gfx::Color> tint, double tintPercent,
                                             gfx::BlendMode mode);
    // The box of the repeated blur: the whole part of radius × scale, made odd.
    static int repeatedBlurBox(double radius, double scale);

private:
    static QVImagePtr imageWithPDF(const std::shared_ptr<base::Object>& dataOrURL, bool resize, gfx::Size size);
};
