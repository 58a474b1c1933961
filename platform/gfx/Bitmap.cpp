#include "platform/gfx/Bitmap.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <malloc.h>
#include <memory>
#include <sys/mman.h>
#include <utility>

#include "platform/gfx/GraphicsError.h"

namespace gfx {
namespace {

std::uint8_t toByte(double value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); }

std::uint32_t premultiplied(const Color& color) {
    double a = std::clamp(color.alpha, 0.0, 1.0);
    return (std::uint32_t{toByte(a)} << 24) | (std::uint32_t{toByte(color.red * a)} << 16) |
           (std::uint32_t{toByte(color.green * a)} << 8) | toByte(color.blue * a);
}

// An image surface over pixels the caller allocated, which `release` frees
// (with `owner`) when the surface goes; nothing, and the pixels left to the
// caller, when Cairo refuses them.
cairo_surface_t* surfaceOverPixels(void* pixels, int width, int height, int stride, const cairo_user_data_key_t* key,
                                   void* owner, cairo_destroy_func_t release) {
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels),
                                                                   CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, key, owner, release) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

// Pixels from calloc: memory the system hands over fresh is known to be zero
// and is left untouched until drawn on (a screen-sized canvas a view leaves
// empty costs no page at all); only reused heap memory gets cleared.
// Cairo's own allocation clears every canvas whole.
const cairo_user_data_key_t kPixelsKey{};

void releasePixels(void* pixels) { std::free(pixels); }

cairo_surface_t* zeroedSurface(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (stride <= 0) return nullptr;
    void* pixels = std::calloc(static_cast<std::size_t>(height), static_cast<std::size_t>(stride));
    if (!pixels) return nullptr;
    cairo_surface_t* surface = surfaceOverPixels(pixels, width, height, stride, &kPixelsKey, pixels, releasePixels);
    if (!surface) std::free(pixels);
    return surface;
}

// Canvases of up to a few screens are taken from and given back to the heap
// rather than mapped and unmapped each time. glibc raises its own threshold
// only once such a block has been freed, so frame times hung on what the
// process happened to free first; canvases that should stay untouched until
// drawn on ask for fresh pages themselves.
[[maybe_unused]] const bool kLargeCanvasesOnTheHeap = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    return true;
}();

struct PixelPages {
    void* address;
    std::size_t bytes;
};

const cairo_user_data_key_t kPixelPagesKey{};

void releasePixelPages(void* data) {
    std::unique_ptr<PixelPages> pages(static_cast<PixelPages*>(data));
    munmap(pages->address, pages->bytes);
}

cairo_surface_t* freshPagesSurface(int width, int height, bool hugePages) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (stride <= 0) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    void* address = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED) return nullptr;
    if (hugePages) madvise(address, bytes, MADV_HUGEPAGE);  // advice only: without it, plain pages
    auto pages = std::make_unique<PixelPages>(PixelPages{address, bytes});
    cairo_surface_t* surface =
        surfaceOverPixels(address, width, height, stride, &kPixelPagesKey, pages.get(), releasePixelPages);
    if (!surface) {
        munmap(address, bytes);
        return nullptr;
    }
    pages.release();  // the surface frees them with itself
    return surface;
}

} // namespace

Bitmap::Bitmap() = default;

Bitmap::Bitmap(int width, int height) {
    if (width <= 0 || height <= 0) return;
    cairo_surface_t* surface = zeroedSurface(width, height);
    if (!surface) return;
    surface_ = surface;
    width_ = width;
    height_ = height;
}

Bitmap Bitmap::withFreshPages(int width, int height, bool hugePages) {
    if (width <= 0 || height <= 0) return {};
    cairo_surface_t* surface = freshPagesSurface(width, height, hugePages);
    return surface ? Bitmap(surface) : Bitmap(width, height);
}

Bitmap Bitmap::forOverwrite(int width, int height, std::size_t tailRoom) {
    if (width <= 0 || height <= 0) return {};
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (stride <= 0) return {};
    void* pixels = std::malloc(static_cast<std::size_t>(height) * static_cast<std::size_t>(stride) + tailRoom);
    if (!pixels) return {};
    cairo_surface_t* surface = surfaceOverPixels(pixels, width, height, stride, &kPixelsKey, pixels, releasePixels);
    if (!surface) {
        std::free(pixels);
        return {};
    }
    return Bitmap(surface);
}

Bitmap::Bitmap(cairo_surface_t* adopted) : surface_(adopted) {
    width_ = cairo_image_surface_get_width(adopted);
    height_ = cairo_image_surface_get_height(adopted);
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

Bitmap::~Bitmap() {
    if (surface_) cairo_surface_destroy(surface_);
}

base::Result<Bitmap> Bitmap::readPng(const std::filesystem::path& path) {
    cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
    cairo_status_t status = cairo_surface_status(loaded);
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(loaded);
        return graphicsError(GraphicsErrorCode::ReadFailed,
                             "cannot read PNG " + path.string() + ": " + cairo_status_to_string(status));
    }
    // Normalise to ARGB32 so pixel access needs only one layout.
    Bitmap bitmap(cairo_image_surface_get_width(loaded), cairo_image_surface_get_height(loaded));
    if (bitmap.surface_) {
        cairo_t* cr = cairo_create(bitmap.surface_);
        cairo_set_source_surface(cr, loaded, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    cairo_surface_destroy(loaded);
    return bitmap;
}

Bitmap Bitmap::copy() const {
    Bitmap duplicate(width_, height_);
    if (!surface_ || !duplicate.surface_) return duplicate;
    cairo_surface_flush(surface_);
    std::memcpy(duplicate.mutableData(), data(), static_cast<std::size_t>(stride()) * height_);
    duplicate.markDirty();
    return duplicate;
}

int Bitmap::stride() const { return surface_ ? cairo_image_surface_get_stride(surface_) : 0; }

const std::uint8_t* Bitmap::data() const {
    if (!surface_) return nullptr;
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

std::uint8_t* Bitmap::mutableData() {
    if (!surface_) return nullptr;
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

void Bitmap::markDirty() {
    if (surface_) cairo_surface_mark_dirty(surface_);
}

std::uint32_t Bitmap::rawPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* row = data() + static_cast<std::ptrdiff_t>(y) * stride();
    std::uint32_t value;
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
    return value;
}

Color Bitmap::pixel(int x, int y) const {
    std::uint32_t value = rawPixel(x, y);
    double alpha = (value >> 24) / 255.0;
    if (alpha == 0) return Color::clearColor();
    auto unpremultiply = [alpha](std::uint32_t byte) { return std::min(1.0, byte / 255.0 / alpha); };
    return {unpremultiply((value >> 16) & 0xff), unpremultiply((value >> 8) & 0xff), unpremultiply(value & 0xff),
            alpha};
}

void Bitmap::setPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint32_t value = premultiplied(color);
    std::uint8_t* row = mutableData() + static_cast<std::ptrdiff_t>(y) * stride();
    std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &value, sizeof value);
    markDirty();
}

void Bitmap::fill(const Color& color) {
    if (!surface_) return;
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_paint(cr);
    cairo_destroy(cr);
}

base::Result<void> Bitmap::writePng(const std::filesystem::path& path) const {
    if (!surface_) return graphicsError(GraphicsErrorCode::EmptyBitmap, "cannot write an empty bitmap");
    cairo_surface_flush(surface_);
    // Written beside and renamed into place: whoever waits for the file
    // (a script's screenshot, say) never reads half a picture.
    auto partial = path;
    partial += ".part";
    cairo_status_t status = cairo_surface_write_to_png(surface_, partial.c_str());
    std::error_code ignored;
    if (status != CAIRO_STATUS_SUCCESS) {
        std::filesystem::remove(partial, ignored);
        return graphicsError(GraphicsErrorCode::WriteFailed,
                             "cannot write PNG " + path.string() + ": " + cairo_status_to_string(status));
    }
    std::error_code renamed;
    std::filesystem::rename(partial, path, renamed);
    if (renamed) {
        std::filesystem::remove(partial, ignored);
        return graphicsError(GraphicsErrorCode::WriteFailed, "cannot write PNG " + path.string() + ": " + renamed.message());
    }
    return {};
}

} // namespace gfx
