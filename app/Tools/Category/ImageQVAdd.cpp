#include "app/Tools/Category/ImageQVAdd.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>
#include <vector>

#include <spdlog/spdlog.h>

#include "app/Tools/Category/QVImageContext.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/AttachedValues.h"
#include "platform/base/Data.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/CodecSupport.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/GraphicsError.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/PdfDocument.h"
#include "platform/typeset/EmojiImage.h"
#include "platform/ui/Screen.h"

namespace {

const char kDecodedFlagKey = 0;

double imageScreenScale() { return ui::Screen::main().scale(); }

// A bitmap of `width` × `height` pixels with `draw` run on a context over it (pixel coordinates).
std::shared_ptr<const gfx::Bitmap> drawnBitmap(int width, int height, const std::function<void(gfx::Context&)>& draw) {
    if (width <= 0 || height <= 0) return nullptr;
    auto bitmap = std::make_shared<gfx::Bitmap>(width, height);
    if (bitmap->isEmpty()) return nullptr;
    {
        gfx::Context context(*bitmap);
        draw(context);
    }
    bitmap->markDirty();
    return bitmap;
}

gfx::Rect pixelRect(const gfx::Bitmap& bitmap) { return {0, 0, bitmap.size().width, bitmap.size().height}; }

struct PdfCanvasPixels {
    int width;
    int height;
    double scale;
};

// A PDF page may be 14,400 points a side: drawn at the screen's scale that is
// gigabytes. Like every decoded image it keeps within the decoders' limits,
// at a lower scale and the same size in points.
std::optional<PdfCanvasPixels> pdfCanvasPixels(gfx::Size points, double scale) {
    const double wide = points.width * scale, high = points.height * scale;
    if (!(wide >= 1 && high >= 1 && std::isfinite(wide) && std::isfinite(high))) return std::nullopt;
    // Cairo's surfaces stop one pixel short of the decoders' side limit.
    constexpr double kSide = std::min(gfx::kMaxImageSide, 32767);
    double shrink = std::min({1.0, kSide / wide, kSide / high});
    const double area = wide * shrink * high * shrink;
    if (area > double(gfx::kMaxImagePixels)) shrink *= std::sqrt(double(gfx::kMaxImagePixels) / area);
    if (shrink >= 1) return PdfCanvasPixels{int(wide), int(high), scale};
    auto width = std::max(1.0, std::floor(wide * shrink)), height = std::max(1.0, std::floor(high * shrink));
    // Rounding never takes it back over the limit.
    while (width * height > double(gfx::kMaxImagePixels)) (width >= height ? width : height) -= 1;
    spdlog::warn("imageWithPDF: a {:.0f} x {:.0f} point canvas is drawn at scale {:.3f}, within the decoded image pixel "
                 "limit",
                 points.width, points.height, scale * shrink);
    return PdfCanvasPixels{int(width), int(height), scale * shrink};
}

} // namespace

std::shared_ptr<const gfx::Bitmap> QVCreateDecodedBitmap(const std::shared_ptr<const gfx::Bitmap>& bitmap) {
    if (!bitmap) return nullptr;
    auto decoded = drawnBitmap(bitmap->width(), bitmap->height(), [&](gfx::Context& context) {
        // Copied, not blended: blending skips clear pixels, leaving their fresh
        // pages for the main thread to fault in when it first draws the frame.
        context.setBlendMode(gfx::BlendMode::Copy);
        context.drawBitmap(*bitmap, pixelRect(*bitmap));
    });
    return decoded ? decoded : bitmap;
}

// --- Decoding ahead of time

bool ImageQVAdd::isImageDecoded(const gfx::Image& image) {
    if (image.frameCount() > 1) return true;
    auto flag = base::attachedValueAs<base::Number>(image, &kDecodedFlagKey);
    return flag && flag->boolValue();
}

void ImageQVAdd::setIsImageDecoded(const gfx::Image& image, bool decoded) {
    base::setAttachedValue(image, &kDecodedFlagKey, base::Number::make(decoded));
}

QVImagePtr ImageQVAdd::imageByDecoded(const QVImagePtr& image) {
    if (!image || isImageDecoded(*image) || image->isEmpty()) return image;
    auto bitmap = image->sharedBitmap();
    if (!bitmap || bitmap->isEmpty()) return image;
    auto decoded = QVCreateDecodedBitmap(bitmap);
    // Keeping the orientation keeps camera photos the right way up.
    auto result = decoded ? gfx::Image::withBitmap(decoded, image->scale(), image->orientation()) : nullptr;
    if (!result) {
        setIsImageDecoded(*image, true);
        return image;
    }
    setIsImageDecoded(*result, true);
    return result;
}

// --- Making images

QVImagePtr ImageQVAdd::imageWithColor(const gfx::Color& color) { return imageWithColor(color, {1, 1}); }

QVImagePtr ImageQVAdd::imageWithColor(std::optional<gfx::Color> color, gfx::Size size) {
    if (!color || size.width <= 0 || size.height <= 0) return nullptr;
    // An opaque colour filling whole pixels makes an opaque picture: drawn by
    // copying, and what lies under it on screen need not be drawn at all.
    const double scale = ui::Screen::main().scale();
    auto whole = [scale](double side) { return std::abs(side * scale - std::round(side * scale)) < 1e-9; };
    const bool opaque = color->alpha >= 1 && whole(size.width) && whole(size.height);
    QVImageContext canvas(size, opaque, scale);
    if (!canvas.isValid()) return nullptr;
    canvas.context().setFillColor(*color);
    canvas.context().fillRect({0, 0, size.width, size.height});
    return canvas.image();
}

QVImagePtr ImageQVAdd::imageWithSize(gfx::Size size, const std::function<void(gfx::Context&)>& drawBlock) {
    if (!drawBlock) return nullptr;
    QVImageContext canvas(size, false, 0);
    if (!canvas.isValid()) return nullptr;
    drawBlock(canvas.context());
    return canvas.image();
}

QVImagePtr ImageQVAdd::imageWithEmoji(std::string_view text, double size) {
    if (text.empty() || size < 1 || !containsEmoji(text)) return nullptr;
    const double scale = imageScreenScale();
    const int pixels = static_cast<int>(scale * size);
    auto fitted = typeset::fitEmojiLine(text, pixels);
    if (!fitted) return nullptr;
    auto bitmap = drawnBitmap(pixels, pixels, [&](gfx::Context& context) {
        fitted->line.draw(context, fitted->baseline, gfx::Color::blackColor());
    });
    if (!bitmap) return nullptr;
    auto image = gfx::Image::withBitmap(bitmap, scale);
    setIsImageDecoded(*image, true);
    return image;
}

QVImagePtr ImageQVAdd::imageWithPDF(const std::shared_ptr<base::Object>& dataOrURL) {
    return imageWithPDF(dataOrURL, false, {});
}

QVImagePtr ImageQVAdd::imageWithPDF(const std::shared_ptr<base::Object>& dataOrURL, gfx::Size size) {
    return imageWithPDF(dataOrURL, true, size);
}

QVImagePtr ImageQVAdd::imageWithPDF(const std::shared_ptr<base::Object>& dataOrURL, bool resize, gfx::Size size) {
    base::Result<std::shared_ptr<gfx::PdfDocument>> document =
        gfx::graphicsError(gfx::GraphicsErrorCode::UnknownFormat, "neither PDF data nor a URL text");
    if (auto data = base::as<base::Data>(dataOrURL)) {
        document = gfx::PdfDocument::fromData(data->span());
    } else if (auto text = base::as<base::String>(dataOrURL)) {
        auto url = base::URL::URLWithString(text->utf8());
        if (!url) return nullptr;
        if (!url->isFileURL()) {
            // Never fetched from here: a download belongs on the network layer.
            spdlog::warn("imageWithPDF: only local files can be read, not {} addresses", url->scheme());
            return nullptr;
        }
        document = gfx::PdfDocument::fromFile(url->decodedPath());
    } else {
        return nullptr;
    }
    if (!document.ok()) {
        spdlog::warn("imageWithPDF: {}", document.error().localizedDescription());
        return nullptr;
    }
    const auto& pdf = *document;
    std::optional<gfx::Size> pageSize = pdf->pageSize(0);
    if (!pageSize) return nullptr;
    gfx::Size canvasSize = resize ? size : *pageSize;
    auto pixels = pdfCanvasPixels(canvasSize, ui::Screen::main().scale());
    if (!pixels) return nullptr;
    const auto [width, height, scale] = *pixels;
    auto bitmap = drawnBitmap(width, height, [&, scale = scale](gfx::Context& context) {
        context.scale(scale, scale);
        // PDF space grows upwards from the bottom left: a canvas of another
        // size keeps the page on its bottom edge.
        context.translate(0, canvasSize.height - pageSize->height);
        pdf->drawPage(0, context);
    });
    if (!bitmap) return nullptr;
    auto image = gfx::Image::withBitmap(bitmap, scale);
    setIsImageDecoded(*image, true);
    return image;
}

bool ImageQVAdd::isAnimatedGIFData(std::span<const std::uint8_t> data) {
    if (data.size() < 16 || data[0] != 'G' || data[1] != 'I' || data[2] != 'F') return false;
    auto image = gfx::Image::fromData(data);
    return image && (*image)->frameCount() > 1;
}

double ImageQVAdd::playedGIFDelay(double declaredDelay) { return declaredDelay < 0.02 ? 0.1 : declaredDelay; }

QVImagePtr ImageQVAdd::imageWithSmallGIFData(std::span<const std::uint8_t> data, double scale) {
    auto decoded = gfx::Image::fromData(data, scale);
    if (!decoded) return nullptr;
    const auto& source = *decoded;
    if (source->frameCount() <= 1) return source;

    std::vector<long> units;
    double total = 0;
    for (const auto& frame : source->frames()) {
        double delay = playedGIFDelay(frame.duration);
        total += delay;
        units.push_back(std::max(1L, std::lrint(delay / 0.02)));  // halves go to the even neighbour
    }
    long divisor = 0;
    for (long unit : units) divisor = std::gcd(divisor, unit);

    std::vector<std::shared_ptr<const gfx::Bitmap>> list;
    for (std::size_t i = 0; i < units.size(); ++i) {
        auto bitmap = QVCreateDecodedBitmap(source->frame(i).bitmap);
        if (!bitmap) continue;  // its delay still counts in the total
        for (long copy = 0; copy < units[i] / divisor; ++copy) list.push_back(bitmap);
    }
    if (list.empty()) return nullptr;
    std::vector<gfx::Image::Frame> frames;
    for (const auto& bitmap : list) frames.push_back({bitmap, total / static_cast<double>(list.size())});
    return gfx::Image::animated(std::move(frames), source->scale(), source->loopCount());
}

// --- Reading

std::optional<gfx::Color> ImageQVAdd::colorAtPoint(const gfx::Image& image, gfx::Point point) {
    const gfx::Bitmap& bitmap = image.bitmap();
    const double scale = image.scale();
    if (point.x < 0 || point.y < 0 || point.x * scale >= bitmap.width() || point.y * scale >= bitmap.height())
        return std::nullopt;
    std::uint32_t pixel = bitmap.rawPixel(static_cast<int>(std::floor(point.x * scale)),
                                          static_cast<int>(std::floor(point.y * scale)));
    return gfx::Color{((pixel >> 16) & 0xff) / 255.0, ((pixel >> 8) & 0xff) / 255.0, (pixel & 0xff) / 255.0,
                      ((pixel >> 24) & 0xff) / 255.0};
}

bool ImageQVAdd::hasAlphaChannel(const gfx::Image& image) { return !image.isEmpty() && !image.isOpaque(); }

// --- Drawing by content mode

std::optional<gfx::Rect> ImageQVAdd::rectForContentMode(gfx::Size size, const gfx::Rect& rect, ui::ContentMode mode) {
    const double w = size.width, h = size.height;
    const double left = rect.minX(), top = rect.minY(), right = rect.maxX(), bottom = rect.maxY();
    const double centerX = left + (rect.width() - w) / 2, centerY = top + (rect.height() - h) / 2;
    switch (mode) {
    case ui::ContentMode::ScaleToFill:
    case ui::ContentMode::Redraw:
        return rect;
    case ui::ContentMode::ScaleAspectFit:
    case ui::ContentMode::ScaleAspectFill: {
        if (w <= 0 || h <= 0) return gfx::Rect{rect.midX(), rect.midY(), 0, 0};
        const double sx = rect.width() / w, sy = rect.height() / h;
        const double s = mode == ui::ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        return gfx::Rect{left + (rect.width() - w * s) / 2, top + (rect.height() - h * s) / 2, w * s, h * s};
    }
    case ui::ContentMode::Center: return gfx::Rect{centerX, centerY, w, h};
    case ui::ContentMode::Top: return gfx::Rect{centerX, top, w, h};
    case ui::ContentMode::Bottom: return gfx::Rect{centerX, bottom - h, w, h};
    case ui::ContentMode::Left: return gfx::Rect{left, centerY, w, h};
    case ui::ContentMode::Right: return gfx::Rect{right - w, centerY, w, h};
    case ui::ContentMode::TopLeft: return gfx::Rect{left, top, w, h};
    case ui::ContentMode::TopRight: return gfx::Rect{right - w, top, w, h};
    case ui::ContentMode::BottomLeft: return gfx::Rect{left, bottom - h, w, h};
    case ui::ContentMode::BottomRight: return gfx::Rect{right - w, bottom - h, w, h};
    }
    return std::nullopt;
}

void ImageQVAdd::drawInRect(const gfx::Image& image, gfx::Context& context, const gfx::Rect& rect,
                            ui::ContentMode mode, bool clipsToBounds) {
    auto drawn = rectForContentMode(image.size(), rect, mode);
    if (!drawn) return;
    const bool clips = clipsToBounds && mode != ui::ContentMode::ScaleToFill && mode != ui::ContentMode::Redraw;
    if (clips) {
        context.save();
        context.clipToRect(rect);
    }
    image.drawInRect(context, *drawn);
    if (clips) context.restore();
}

// --- New images from this one

QVImagePtr ImageQVAdd::imageByResizeToSize(const QVImagePtr& image, gfx::Size size) {
    if (!image || size.width <= 0 || size.height <= 0) return nullptr;
    QVImageContext canvas(size, false, image->scale());
    if (!canvas.isValid()) return nullptr;
    image->drawInRect(canvas.context(), {0, 0, size.width, size.height});
    return canvas.image();
}

QVImagePtr ImageQVAdd::imageByResizeToSize(const QVImagePtr& image, gfx::Size size, ui::ContentMode mode) {
    if (!image || size.width <= 0 || size.height <= 0) return nullptr;
    QVImageContext canvas(size, false, image->scale());
    if (!canvas.isValid()) return nullptr;
    drawInRect(*image, canvas.context(), {0, 0, size.width, size.height}, mode, false);
    return canvas.image();
}

QVImagePtr ImageQVAdd::imageByCropToRect(const QVImagePtr& image, const gfx::Rect& rect) {
    if (!image) return nullptr;
    const double scale = image->scale();
    const auto source = image->sharedBitmap();
    if (!source || source->isEmpty()) return nullptr;
    // The pixels the rectangle touches, within the bitmap.
    double x0 = std::max(0.0, std::floor(rect.minX() * scale + 1e-9));
    double y0 = std::max(0.0, std::floor(rect.minY() * scale + 1e-9));
    double x1 = std::min<double>(source->width(), std::ceil(rect.maxX() * scale - 1e-9));
    double y1 = std::min<double>(source->height(), std::ceil(rect.maxY() * scale - 1e-9));
    if (rect.width() * scale <= 0 || rect.height() * scale <= 0 || x1 <= x0 || y1 <= y0) return nullptr;
    auto cut = drawnBitmap(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), [&](gfx::Context& context) {
        context.drawBitmap(*source, {-x0, -y0, source->size().width, source->size().height});
    });
    return cut ? gfx::Image::withBitmap(cut, scale, image->orientation()) : nullptr;
}

QVImagePtr ImageQVAdd::imageByInsetEdge(const QVImagePtr& image, const gfx::EdgeInsets& insets,
                                        std::optional<gfx::Color> color) {
    if (!image) return nullptr;
    const gfx::Size size = image->size();
    const gfx::Size canvasSize{size.width - insets.left - insets.right, size.height - insets.top - insets.bottom};
    if (canvasSize.width <= 0 || canvasSize.height <= 0) return nullptr;
    QVImageContext canvas(canvasSize, false, image->scale());
    if (!canvas.isValid()) return nullptr;
    const gfx::Rect picture{-insets.left, -insets.top, size.width, size.height};
    if (color) {
        // The canvas outside the picture's rectangle.
        gfx::Path frame = gfx::Path::withRect({0, 0, canvasSize.width, canvasSize.height});
        frame.addRect(picture);
        frame.usesEvenOddFillRule = true;
        canvas.context().setFillColor(*color);
        canvas.context().fillPath(frame);
    }
    image->drawInRect(canvas.context(), picture);
    return canvas.image();
}

QVImagePtr ImageQVAdd::imageByRoundCornerRadius(const QVImagePtr& image, double radius) {
    return imageByRoundCornerRadius(image, radius, gfx::RectCornerAllCorners, 0);
}

QVImagePtr ImageQVAdd::imageByRoundCornerRadius(const QVImagePtr& image, double radius, unsigned corners,
                                                double borderWidth, std::optional<gfx::Color> borderColor) {
    if (!image) return nullptr;
    const gfx::Size size = image->size();
    QVImageContext canvas(size, false, image->scale());
    if (!canvas.isValid()) return nullptr;
    if (borderWidth < std::min(size.width, size.height) / 2) {
        gfx::Context& context = canvas.context();
        const gfx::Rect whole{0, 0, size.width, size.height};
        const gfx::Rect inside{borderWidth, borderWidth, size.width - 2 * borderWidth, size.height - 2 * borderWidth};
        context.save();
        context.clipToPath(gfx::Path::withRoundedRect(inside, corners, {radius, radius}));
        image->drawInRect(context, whole);
        context.restore();
        if (borderColor && borderWidth > 0) {
            const double half = borderWidth / 2;
            gfx::Path border = gfx::Path::withRoundedRect(
                {half, half, size.width - borderWidth, size.height - borderWidth}, corners, {radius, radius});
            border.lineWidth = borderWidth;
            context.setStrokeColor(*borderColor);
            context.strokePath(border);
        }
    }
    return canvas.image();
}

QVImagePtr ImageQVAdd::imageByRotate(const QVImagePtr& image, double radians, bool fitSize) {
    if (!image) return nullptr;
    const auto source = image->sharedBitmap();
    if (!source || source->isEmpty()) return nullptr;
    const double w = source->width(), h = source->height();
    double canvasW = w, canvasH = h;
    if (fitSize) {
        const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
        // Whole pixels of the turned rectangle's box (rounding off float noise at right angles).
        canvasW = std::ceil(w * c + h * s - 1e-6);
        canvasH = std::ceil(w * s + h * c - 1e-6);
    }
    auto turned = drawnBitmap(static_cast<int>(canvasW), static_cast<int>(canvasH), [&](gfx::Context& context) {
        context.setInterpolationQuality(gfx::InterpolationQuality::High);
        context.translate(canvasW / 2, canvasH / 2);
        context.rotate(-radians);  // y points down here: counter-clockwise on screen is negative
        context.drawBitmap(*source, {-w / 2, -h / 2, w, h});
    });
    return turned ? gfx::Image::withBitmap(turned, image->scale(), image->orientation()) : nullptr;
}

QVImagePtr ImageQVAdd::imageByRotateLeft90(const QVImagePtr& image) {
    return imageByRotate(image, std::numbers::pi / 2, true);
}

QVImagePtr ImageQVAdd::imageByRotateRight90(const QVImagePtr& image) {
    return imageByRotate(image, -std::numbers::pi / 2, true);
}

namespace {

QVImagePtr flipped(const QVImagePtr& image, bool horizontal, bool vertical) {
    if (!image) return nullptr;
    const auto source = image->sharedBitmap();
    if (!source || source->isEmpty()) return nullptr;
    const double w = source->width(), h = source->height();
    auto mirrored = drawnBitmap(source->width(), source->height(), [&](gfx::Context& context) {
        context.translate(horizontal ? w : 0, vertical ? h : 0);
        context.scale(horizontal ? -1 : 1, vertical ? -1 : 1);
        context.drawBitmap(*source, {0, 0, w, h});
    });
    return mirrored ? gfx::Image::withBitmap(mirrored, image->scale(), image->orientation()) : nullptr;
}

} // namespace

QVImagePtr ImageQVAdd::imageByRotate180(const QVImagePtr& image) { return flipped(image, true, true); }
QVImagePtr ImageQVAdd::imageByFlipVertical(const QVImagePtr& image) { return flipped(image, false, true); }
QVImagePtr ImageQVAdd::imageByFlipHorizontal(const QVImagePtr& image) { return flipped(image, true, false); }

QVImagePtr ImageQVAdd::imageByTintColor(const QVImagePtr& image, const gfx::Color& color) {
    if (!image) return nullptr;
    const gfx::Size size = image->size();
    QVImageContext canvas(size, false, image->scale());
    if (!canvas.isValid()) return nullptr;
    gfx::Context& context = canvas.context();
    const gfx::Rect whole{0, 0, size.width, size.height};
    image->drawInRect(context, whole);
    // Keep only the picture's coverage, filled with the colour.
    context.setBlendMode(gfx::BlendMode::SourceIn);
    context.setFillColor(color);
    context.fillRect(whole);
    return canvas.image();
}

QVImagePtr ImageQVAdd::qv_stretchableImageWithCenter(const QVImagePtr& image) {
    if (!image) return nullptr;
    const gfx::Size size = image->size();
    return image->stretchableImage(static_cast<int>(size.width / 2), static_cast<int>(size.height / 2));
}
