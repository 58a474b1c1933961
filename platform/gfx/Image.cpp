#include "platform/gfx/Image.h"

#include <algorithm>
#include <atomic>
#include <cairo.h>
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>

#include "platform/base/ClassRegistration.h"
#include "platform/base/NoDestructor.h"
#include <spdlog/spdlog.h>
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/CairoSupport.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/GraphicsError.h"
#include "platform/gfx/ImageDecoding.h"

QV_REGISTER_CLASS(gfx::Image)

namespace gfx {

// The pixels, shared by an image and its variants (orientation, scale, caps).
// Deferred images keep their bytes until the first use decodes them.
struct Image::Pixels {
    std::once_flag decodeOnce;
    std::atomic<bool> decoded{false};
    std::vector<std::uint8_t> encoded;
    std::vector<Frame> frames;
};

namespace {

const Bitmap& emptyBitmap() {
    static const Bitmap empty;
    return empty;
}

const Image::Frame& emptyFrame() {
    static const Image::Frame frame{std::make_shared<const Bitmap>(), 0};
    return frame;
}

// Maps a point of the shown picture, in the unit square, to the unit square of
// the stored pixels.
AffineTransform shownToStored(ImageOrientation orientation) {
    switch (orientation) {
    case ImageOrientation::Up: return {1, 0, 0, 1, 0, 0};
    case ImageOrientation::Down: return {-1, 0, 0, -1, 1, 1};
    case ImageOrientation::Right: return {0, -1, 1, 0, 0, 1};  // s = v, t = 1 - u
    case ImageOrientation::Left: return {0, 1, -1, 0, 1, 0};   // s = 1 - v, t = u
    case ImageOrientation::UpMirrored: return {-1, 0, 0, 1, 1, 0};
    case ImageOrientation::DownMirrored: return {1, 0, 0, -1, 0, 1};
    case ImageOrientation::LeftMirrored: return {0, 1, 1, 0, 0, 0};      // transpose
    case ImageOrientation::RightMirrored: return {0, -1, -1, 0, 1, 1};   // transverse
    }
    return {};
}

// Draws the stored pixels `source` (a part of the bitmap, in stored pixels) so
// that the shown picture of that part fills `destination`. With a tile size,
// the part repeats at that size instead of stretching.
void drawPart(cairo_t* cr, cairo_surface_t* surface, const Rect& source, ImageOrientation orientation,
              const Rect& destination, std::optional<Size> tileSize, cairo_filter_t filter, double alpha) {
    if (destination.isEmpty() || source.isEmpty()) return;
    cairo_surface_t* part =
        cairo_surface_create_for_rectangle(surface, source.origin.x, source.origin.y, source.width(), source.height());
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
    Size period = tileSize.value_or(destination.size);
    // user -> unit square of the shown part -> unit square of the stored part -> stored pixels
    AffineTransform toUnit = AffineTransform::translation(-destination.minX(), -destination.minY())
                                 .concat(AffineTransform::scale(1 / period.width, 1 / period.height));
    AffineTransform toPixels = toUnit.concat(shownToStored(orientation))
                                   .concat(AffineTransform::scale(source.width(), source.height()));
    cairo_matrix_t matrix = cairoMatrix(toPixels);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_extend(pattern, tileSize ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, filter);
    cairo_save(cr);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, destination.minX(), destination.minY(), destination.width(), destination.height());
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(part);
}

// The stored-pixel rectangle behind a rectangle of the shown picture (in the
// unit square of the shown picture).
Rect storedRectFor(const Rect& shownUnit, ImageOrientation orientation, Size pixelSize) {
    Rect stored = shownUnit.applying(shownToStored(orientation));
    Rect pixels(stored.minX() * pixelSize.width, stored.minY() * pixelSize.height, stored.width() * pixelSize.width,
                stored.height() * pixelSize.height);
    return Rect(std::round(pixels.minX()), std::round(pixels.minY()), std::round(pixels.maxX()) - std::round(pixels.minX()),
                std::round(pixels.maxY()) - std::round(pixels.minY()));
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

Image::Image() : pixels_(std::make_shared<Pixels>()) { pixels_->decoded = true; }

std::shared_ptr<Image> Image::withBitmap(Bitmap bitmap, double scale, ImageOrientation orientation) {
    return withBitmap(std::make_shared<const Bitmap>(std::move(bitmap)), scale, orientation);
}

std::shared_ptr<Image> Image::withBitmap(std::shared_ptr<const Bitmap> bitmap, double scale,
                                         ImageOrientation orientation) {
    auto image = std::make_shared<Image>();
    if (!bitmap) bitmap = std::make_shared<const Bitmap>();
    image->pixelSize_ = bitmap->size();
    image->scale_ = scale > 0 ? scale : 1;
    image->orientation_ = orientation;
    image->pixels_->frames.push_back({std::move(bitmap), 0});
    return image;
}

std::shared_ptr<Image> Image::withOpaqueBitmap(std::shared_ptr<const Bitmap> bitmap, double scale) {
    auto image = withBitmap(std::move(bitmap), scale);
    image->opaque_ = !image->isEmpty();
    return image;
}

std::shared_ptr<Image> Image::animated(std::vector<Frame> frames, double scale, unsigned loopCount) {
    std::erase_if(frames, [](const Frame& frame) { return !frame.bitmap; });
    if (frames.empty()) return nullptr;
    auto image = std::make_shared<Image>();
    image->pixelSize_ = frames.front().bitmap->size();
    image->scale_ = scale > 0 ? scale : 1;
    image->loopCount_ = loopCount;
    image->pixels_->frames = std::move(frames);
    return image;
}

base::Result<std::shared_ptr<Image>> Image::fromData(std::span<const std::uint8_t> data, double scale) {
    auto decoded = decodeImage(data);
    if (!decoded) return decoded.error();
    auto image = std::make_shared<Image>();
    image->pixelSize_ = Size(decoded->info.width, decoded->info.height);
    image->scale_ = scale > 0 ? scale : 1;
    image->orientation_ = decoded->info.orientation;
    image->opaque_ = decoded->info.opaque;
    image->sourceFormat_ = decoded->info.format;
    image->loopCount_ = decoded->loopCount;
    image->pixels_->frames = std::move(decoded->frames);
    return image;
}

base::Result<std::shared_ptr<Image>> Image::fromDataDeferred(std::span<const std::uint8_t> data, double scale) {
    auto info = readImageInfo(data);
    if (!info) return info.error();
    auto image = std::make_shared<Image>();
    image->pixelSize_ = Size(info->width, info->height);
    image->scale_ = scale > 0 ? scale : 1;
    image->orientation_ = info->orientation;
    image->opaque_ = info->opaque;
    image->sourceFormat_ = info->format;
    image->pixels_->decoded = false;
    image->pixels_->encoded.assign(data.begin(), data.end());
    return image;
}

base::Result<std::shared_ptr<Image>> Image::fromFile(const std::filesystem::path& path) {
    bool ok = false;
    std::vector<std::uint8_t> bytes = readFile(path, ok);
    if (!ok) return graphicsError(GraphicsErrorCode::ReadFailed, "cannot open image file " + path.filename().string());
    return fromData(bytes, scaleFromPath(path));
}

double Image::scaleFromPath(const std::filesystem::path& path) {
    // Kept past exit: images load on pool threads too.
    static base::NoDestructor<const std::regex> suffix(R"(@([0-9]+)x$)");
    std::string stem = path.stem().string();
    std::smatch match;
    if (std::regex_search(stem, match, *suffix)) {
        int scale = std::atoi(match[1].str().c_str());
        if (scale >= 1 && scale <= 16) return scale;
    }
    return 1;
}

ImageFormat Image::formatOfData(std::span<const std::uint8_t> data) { return sniffImageFormat(data); }

std::optional<Size> Image::imageSizeWithoutDecoding(std::span<const std::uint8_t> data) {
    auto info = readImageInfo(data);
    if (!info) return std::nullopt;
    if (orientationSwapsAxes(info->orientation)) return Size(info->height, info->width);
    return Size(info->width, info->height);
}

Size Image::size() const {
    Size points(pixelSize_.width / scale_, pixelSize_.height / scale_);
    return orientationSwapsAxes(orientation_) ? Size(points.height, points.width) : points;
}

void Image::decodeIfNeeded() const {
    Pixels& pixels = *pixels_;
    if (pixels.decoded.load(std::memory_order_acquire)) return;
    std::call_once(pixels.decodeOnce, [&pixels] {
        auto decoded = decodeImage(pixels.encoded);
        if (decoded) {
            pixels.frames = std::move(decoded->frames);
        } else {
            spdlog::warn("image decode failed: {}", decoded.error().description());
        }
        pixels.encoded.clear();
        pixels.encoded.shrink_to_fit();
        pixels.decoded.store(true, std::memory_order_release);
    });
}

const Bitmap& Image::bitmap() const {
    decodeIfNeeded();
    if (pixels_->frames.empty()) return emptyBitmap();
    return *pixels_->frames.front().bitmap;
}

std::shared_ptr<const Bitmap> Image::sharedBitmap() const {
    decodeIfNeeded();
    if (pixels_->frames.empty()) return emptyFrame().bitmap;
    return pixels_->frames.front().bitmap;
}

bool Image::isDecoded() const { return pixels_->decoded.load(std::memory_order_acquire); }

std::shared_ptr<Image> Image::decodedCopy() const {
    decodeIfNeeded();
    if (auto self = std::static_pointer_cast<Image>(this->self())) return self;
    return cloneSettings();
}

std::size_t Image::frameCount() const {
    decodeIfNeeded();
    return std::max<std::size_t>(1, pixels_->frames.size());
}

const Image::Frame& Image::frame(std::size_t index) const {
    decodeIfNeeded();
    if (index >= pixels_->frames.size()) return emptyFrame();
    return pixels_->frames[index];
}

const std::vector<Image::Frame>& Image::frames() const {
    decodeIfNeeded();
    return pixels_->frames;
}

double Image::duration() const {
    double total = 0;
    for (const Frame& frame : frames()) total += frame.duration;
    return total;
}

std::shared_ptr<Image> Image::cloneSettings() const {
    auto image = std::make_shared<Image>();
    image->assignFrom(*this);
    return image;
}

void Image::assignFrom(const Image& other) {
    pixels_ = other.pixels_;
    pixelSize_ = other.pixelSize_;
    scale_ = other.scale_;
    orientation_ = other.orientation_;
    renderingMode_ = other.renderingMode_;
    sourceFormat_ = other.sourceFormat_;
    opaque_ = other.opaque_;
    resizable_ = other.resizable_;
    capInsets_ = other.capInsets_;
    resizingMode_ = other.resizingMode_;
    loopCount_ = other.loopCount_;
}

std::shared_ptr<Image> Image::withOrientation(ImageOrientation orientation) const {
    auto image = cloneSettings();
    image->orientation_ = orientation;
    return image;
}

std::shared_ptr<Image> Image::withScale(double scale) const {
    auto image = cloneSettings();
    image->scale_ = scale > 0 ? scale : 1;
    return image;
}

std::shared_ptr<Image> Image::withRenderingMode(ImageRenderingMode mode) const {
    auto image = cloneSettings();
    image->renderingMode_ = mode;
    return image;
}

std::shared_ptr<Image> Image::resizableImage(const EdgeInsets& capInsets, ImageResizingMode mode) const {
    auto image = cloneSettings();
    image->resizable_ = true;
    image->capInsets_ = capInsets;
    image->resizingMode_ = mode;
    return image;
}

std::shared_ptr<Image> Image::stretchableImage(int leftCapWidth, int topCapHeight) const {
    Size shown = size();
    double left = std::max(0, leftCapWidth);
    double top = std::max(0, topCapHeight);
    // The middle is the one point after each cap; without a cap the axis stretches whole.
    double right = left > 0 ? std::max(0.0, shown.width - left - 1) : 0;
    double bottom = top > 0 ? std::max(0.0, shown.height - top - 1) : 0;
    return resizableImage(EdgeInsets(top, left, bottom, right), ImageResizingMode::Stretch);
}

void Image::drawInCairo(cairo_t* cr, const Rect& rect, InterpolationQuality quality) const {
    const Bitmap& pixels = bitmap();
    if (pixels.isEmpty() || rect.isEmpty()) return;
    Rect destination = rect.standardized();
    cairo_filter_t filter = cairoFilter(quality);
    const double alpha = 1;
    Size shown = size();
    bool hasCaps = resizable_ && (capInsets_.horizontal() > 0 || capInsets_.vertical() > 0);
    if (!hasCaps && !(resizable_ && resizingMode_ == ImageResizingMode::Tile)) {
        drawPart(cr, pixels.cairoSurface(), Rect(Point(), pixelSize_), orientation_, destination, std::nullopt, filter,
                 alpha);
        return;
    }
    // Nine parts: caps keep their size (shrunk in proportion when the
    // destination is smaller than both caps together); the middle tiles or stretches.
    auto axis = [](double capA, double capB, double source, double dest) {
        double caps = capA + capB;
        double factor = caps > dest && caps > 0 ? dest / caps : 1;
        return std::array<double, 4>{capA, source - capB, capA * factor, dest - capB * factor};
    };
    auto xs = axis(capInsets_.left, capInsets_.right, shown.width, destination.width());
    auto ys = axis(capInsets_.top, capInsets_.bottom, shown.height, destination.height());
    double sourceX[4] = {0, xs[0], xs[1], shown.width};
    double sourceY[4] = {0, ys[0], ys[1], shown.height};
    double destX[4] = {0, xs[2], xs[3], destination.width()};
    double destY[4] = {0, ys[2], ys[3], destination.height()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Rect shownPart(sourceX[column], sourceY[row], sourceX[column + 1] - sourceX[column],
                           sourceY[row + 1] - sourceY[row]);
            Rect destPart(destination.minX() + destX[column], destination.minY() + destY[row],
                          destX[column + 1] - destX[column], destY[row + 1] - destY[row]);
            if (shownPart.width() <= 0 || shownPart.height() <= 0 || destPart.width() <= 0 || destPart.height() <= 0)
                continue;
            Rect unit(shownPart.minX() / shown.width, shownPart.minY() / shown.height,
                      shownPart.width() / shown.width, shownPart.height() / shown.height);
            Rect stored = storedRectFor(unit, orientation_, pixelSize_);
            bool middle = column == 1 || row == 1;
            std::optional<Size> tile;
            if (middle && resizingMode_ == ImageResizingMode::Tile)
                tile = Size(column == 1 ? shownPart.width() : destPart.width(),
                            row == 1 ? shownPart.height() : destPart.height());
            drawPart(cr, pixels.cairoSurface(), stored, orientation_, destPart, tile, filter, alpha);
        }
    }
}

void Image::drawInRect(Context& context, const Rect& rect, BlendMode mode, double alpha) const {
    context.save();
    if (mode != BlendMode::Normal) context.setBlendMode(mode);
    if (alpha < 1) context.setAlpha(context.alpha() * alpha);
    context.drawImage(*this, rect);
    context.restore();
}

void Image::drawAtPoint(Context& context, Point point, BlendMode mode, double alpha) const {
    drawInRect(context, Rect(point, size()), mode, alpha);
}

void Image::drawAsPatternInRect(Context& context, const Rect& rect) const {
    const Bitmap& pixels = bitmap();
    if (pixels.isEmpty() || rect.isEmpty()) return;
    Rect destination = rect.standardized();
    cairo_filter_t filter = cairoFilter(context.interpolationQuality());
    context.drawWithEffects([&](cairo_t* cr) {
        drawPart(cr, pixels.cairoSurface(), Rect(Point(), pixelSize_), orientation_, destination, size(), filter, 1);
    });
}

namespace {

// The stored pixels turned upright, for encoders.
Bitmap uprightBitmap(const Image& image) {
    Size shown = image.size() * image.scale();
    Bitmap upright(static_cast<int>(std::lround(shown.width)), static_cast<int>(std::lround(shown.height)));
    if (upright.isEmpty()) return upright;
    Context context(upright);
    context.scale(image.scale(), image.scale());
    image.withRenderingMode(ImageRenderingMode::AlwaysOriginal)
        ->drawInRect(context, Rect(Point(), image.size()), BlendMode::Copy);
    return upright;
}

} // namespace

base::Result<std::vector<std::uint8_t>> Image::pngData() const {
    if (orientation_ == ImageOrientation::Up) return encodePng(bitmap());
    return encodePng(uprightBitmap(*this));
}

base::Result<std::vector<std::uint8_t>> Image::jpegData(double quality) const {
    if (orientation_ == ImageOrientation::Up) return encodeJpeg(bitmap(), quality);
    return encodeJpeg(uprightBitmap(*this), quality);
}

std::string Image::description() const {
    Size shown = size();
    return "<UIImage " + std::to_string(static_cast<int>(shown.width)) + "x" +
           std::to_string(static_cast<int>(shown.height)) + " @" + std::to_string(static_cast<int>(scale_)) + "x>";
}

} // namespace gfx
