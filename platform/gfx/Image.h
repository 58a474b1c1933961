#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Result.h"
#include "platform/gfx/BlendMode.h"
#include "platform/gfx/EdgeInsets.h"
#include "platform/gfx/ImageFormat.h"
#include "platform/gfx/ImageOrientation.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Size.h"

typedef struct _cairo cairo_t;

namespace gfx {

class Bitmap;
class Context;

enum class ImageRenderingMode { Automatic = 0, AlwaysOriginal = 1, AlwaysTemplate = 2 };
enum class ImageResizingMode { Tile = 0, Stretch = 1 };

// An immutable picture: one bitmap (or a list of frames) with a scale (pixels
// per point) and an orientation. The stored pixels are as the file holds them;
// size() and drawing honour the orientation. Lives in std::shared_ptr; every
// operation returns a new image. Subclass it for images with extra state.
class Image : public base::Object {
    QV_CLASS_NAMED(Image, "UIImage", base::Object)

    struct Frame {
        std::shared_ptr<const Bitmap> bitmap;
        double duration = 0;  // seconds
    };

    // --- Making images
    static std::shared_ptr<Image> withBitmap(Bitmap bitmap, double scale = 1,
                                             ImageOrientation orientation = ImageOrientation::Up);
    static std::shared_ptr<Image> withBitmap(std::shared_ptr<const Bitmap> bitmap, double scale = 1,
                                             ImageOrientation orientation = ImageOrientation::Up);
    // For a writer that vouches every pixel has full alpha (a video frame, a
    // web page on its opaque background): drawing replaces instead of blending,
    // and what lies under it need not be drawn.
    static std::shared_ptr<Image> withOpaqueBitmap(std::shared_ptr<const Bitmap> bitmap, double scale = 1);
    // An animated image; its bitmap is the first frame. Nothing without frames.
    // A loop count of 0 plays without end.
    static std::shared_ptr<Image> animated(std::vector<Frame> frames, double scale = 1, unsigned loopCount = 0);
    // Decodes every frame of PNG, JPEG (orientation from EXIF), GIF or WebP bytes.
    static base::Result<std::shared_ptr<Image>> fromData(std::span<const std::uint8_t> data, double scale = 1);
    // Reads only the header now and decodes on first use of the pixels (on any
    // thread, once). Fails at once when the header is unreadable.
    static base::Result<std::shared_ptr<Image>> fromDataDeferred(std::span<const std::uint8_t> data,
                                                                 double scale = 1);
    // Reads a file; the scale comes from an "@2x"/"@3x" suffix of the name.
    static base::Result<std::shared_ptr<Image>> fromFile(const std::filesystem::path& path);
    // 2 for "name@2x.png", 3 for "name@3x", 1 otherwise.
    static double scaleFromPath(const std::filesystem::path& path);

    // --- Looking at the bytes without decoding
    static ImageFormat formatOfData(std::span<const std::uint8_t> data);
    // The pixel size from the headers (orientation applied for JPEG EXIF); nothing when unreadable.
    static std::optional<Size> imageSizeWithoutDecoding(std::span<const std::uint8_t> data);

    Image();  // an empty image; prefer the factories

    // --- Geometry
    // Size of the stored pixels, as stored (before orientation).
    Size pixelSize() const { return pixelSize_; }
    double scale() const { return scale_; }
    ImageOrientation orientation() const { return orientation_; }
    // Size in points as shown: the pixel size / scale, axes swapped for the
    // left and right orientations.
    Size size() const;
    bool isEmpty() const { return pixelSize_.isEmpty(); }

    // --- Pixels
    // The first frame, decoding now if needed; an empty bitmap when that fails.
    const Bitmap& bitmap() const;
    std::shared_ptr<const Bitmap> sharedBitmap() const;
    // True once pixels are in memory in the drawing format.
    bool isDecoded() const;
    // This image when already decoded; else a copy with its pixels decoded.
    std::shared_ptr<Image> decodedCopy() const;
    // True when the source format had no alpha (JPEG); drawing may skip blending.
    bool isOpaque() const { return opaque_; }
    // The format the pixels came from (Unknown for drawn images).
    ImageFormat sourceFormat() const { return sourceFormat_; }

    // --- Frames (an image that is not animated has one frame)
    std::size_t frameCount() const;
    bool isAnimated() const { return frameCount() > 1; }
    const Frame& frame(std::size_t index) const;
    const std::vector<Frame>& frames() const;
    double duration() const;
    unsigned loopCount() const { return loopCount_; }

    // --- Variants (new images sharing the pixels)
    std::shared_ptr<Image> withOrientation(ImageOrientation orientation) const;
    std::shared_ptr<Image> withScale(double scale) const;
    ImageRenderingMode renderingMode() const { return renderingMode_; }
    std::shared_ptr<Image> withRenderingMode(ImageRenderingMode mode) const;

    // Caps (in points) stay fixed; the middle tiles or stretches when drawn larger.
    std::shared_ptr<Image> resizableImage(const EdgeInsets& capInsets,
                                          ImageResizingMode mode = ImageResizingMode::Tile) const;
    // The older form: one-point-wide stretchable middle after the caps.
    std::shared_ptr<Image> stretchableImage(int leftCapWidth, int topCapHeight) const;
    bool isResizable() const { return resizable_; }
    EdgeInsets capInsets() const { return capInsets_; }
    ImageResizingMode resizingMode() const { return resizingMode_; }
    int leftCapWidth() const { return static_cast<int>(capInsets_.left); }
    int topCapHeight() const { return static_cast<int>(capInsets_.top); }

    // --- Drawing into a context, honouring orientation and caps.
    void drawInRect(Context& context, const Rect& rect, BlendMode mode = BlendMode::Normal,
                    double alpha = 1) const;
    void drawAtPoint(Context& context, Point point, BlendMode mode = BlendMode::Normal, double alpha = 1) const;
    // Tiles the picture over the rectangle at its natural size.
    void drawAsPatternInRect(Context& context, const Rect& rect) const;
    // The drawing itself, on a bare Cairo context (no shadow, alpha or blend
    // mode of a gfx::Context); for the graphics layers.
    void drawInCairo(cairo_t* cairo, const Rect& rect, InterpolationQuality quality) const;

    // --- Encoding (of the stored pixels, orientation applied)
    base::Result<std::vector<std::uint8_t>> pngData() const;
    // quality 0...1.
    base::Result<std::vector<std::uint8_t>> jpegData(double quality) const;

    std::string description() const override;

protected:
    // For subclasses: take over another image's pixels and settings.
    void assignFrom(const Image& other);

private:
    friend class ImageContext; // marks the images of opaque canvases
    struct Pixels;

    void decodeIfNeeded() const;
    std::shared_ptr<Image> cloneSettings() const;

    std::shared_ptr<Pixels> pixels_;
    Size pixelSize_;
    double scale_ = 1;
    ImageOrientation orientation_ = ImageOrientation::Up;
    ImageRenderingMode renderingMode_ = ImageRenderingMode::Automatic;
    ImageFormat sourceFormat_ = ImageFormat::Unknown;
    bool opaque_ = false;
    bool resizable_ = false;
    EdgeInsets capInsets_;
    ImageResizingMode resizingMode_ = ImageResizingMode::Tile;
    unsigned loopCount_ = 0;
};

using ImagePtr = std::shared_ptr<Image>;

} // namespace gfx
