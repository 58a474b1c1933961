#include "platform/ui/Compositor.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/base/DispatchQueue.h"

#include "platform/ui/LayerRenderer.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

struct PreparedCanvas {
    std::mutex mutex;
    std::optional<gfx::Bitmap> canvas;
    std::uint64_t generation = 0;  // a later request or a take drops what an older job makes
};

PreparedCanvas& preparedCanvas() {
    static PreparedCanvas prepared;
    return prepared;
}

// The canvas's pixels for a window of `points`.
std::pair<int, int> canvasPixels(gfx::Size points, double scale) {
    return {static_cast<int>(std::ceil(points.width * scale)), static_cast<int>(std::ceil(points.height * scale))};
}

// The prepared canvas when it is ready and of this size; releases it either way.
std::optional<gfx::Bitmap> takePreparedCanvas(int width, int height) {
    auto& prepared = preparedCanvas();
    std::optional<gfx::Bitmap> taken;
    {
        std::lock_guard lock(prepared.mutex);
        ++prepared.generation;
        taken.swap(prepared.canvas);
    }
    if (taken && (taken->width() != width || taken->height() != height)) taken.reset();
    return taken;
}

} // namespace

void Compositor::prepareCanvas(gfx::Size points, double scale) {
    const auto pixels = canvasPixels(points, scale > 0 ? scale : 1);
    const int width = pixels.first;
    const int height = pixels.second;
    if (width <= 0 || height <= 0) return;
    std::uint64_t generation = 0;
    {
        auto& prepared = preparedCanvas();
        std::lock_guard lock(prepared.mutex);
        generation = ++prepared.generation;
        prepared.canvas.reset();
    }
    base::DispatchQueue::global(base::QualityOfService::UserInteractive).async([width, height, generation] {
        gfx::Bitmap canvas(width, height);
        canvas.fill(kBackdrop);
        auto& prepared = preparedCanvas();
        std::lock_guard lock(prepared.mutex);
        if (prepared.generation == generation) prepared.canvas = std::move(canvas);
    });
}

const std::uint8_t* Compositor::preparedCanvasPixels() {
    auto& prepared = preparedCanvas();
    std::lock_guard lock(prepared.mutex);
    return prepared.canvas ? prepared.canvas->data() : nullptr;
}

Compositor::Compositor(std::shared_ptr<Window> window, double scale)
    : window_(std::move(window)), scale_(scale > 0 ? scale : 1) {}

std::vector<std::shared_ptr<Window>> Compositor::windows() const { return Window::windowsOnScreen(window_); }

bool Compositor::needsRender() const {
    gfx::Size size = window_->bounds().size * scale_;
    bool resized = bitmap_.width() != static_cast<int>(std::ceil(size.width)) ||
                   bitmap_.height() != static_cast<int>(std::ceil(size.height));
    if (resized) return true;
    auto current = windows();
    if (current.size() != lastWindows_.size()) return true;
    for (std::size_t i = 0; i < current.size(); ++i)
        if (lastWindows_[i].lock() != current[i] || current[i]->needsRender()) return true;
    return false;
}

bool Compositor::renderIfNeeded() {
    auto current = windows();
    for (const auto& window : current) window->layoutTree();

    gfx::Rect bounds = window_->bounds();
    const auto [width, height] = canvasPixels(bounds.size, scale_);
    gfx::Rect full{0, 0, static_cast<double>(width), static_cast<double>(height)};

    // Areas in screen points (our window's coordinates).
    std::vector<gfx::Rect> areas;
    bool everything = bitmap_.width() != width || bitmap_.height() != height;
    if (!everything && current.size() == lastWindows_.size()) {
        for (std::size_t i = 0; i < current.size(); ++i)
            if (lastWindows_[i].lock() != current[i]) everything = true;
    } else {
        everything = true;
    }
    for (const auto& window : current) {
        gfx::Point offset = window == window_ ? gfx::Point{} : window->frame().origin;
        for (const auto& r : window->takeDirtyRegion())
            areas.push_back(r.offsetBy(offset.x - bounds.origin.x, offset.y - bounds.origin.y));
    }
    lastWindows_.assign(current.begin(), current.end());
    if (bitmap_.width() != width || bitmap_.height() != height) {
        if (auto prepared = takePreparedCanvas(width, height)) bitmap_ = std::move(*prepared);
        else bitmap_ = gfx::Bitmap(width, height);
    }
    if (everything) areas = {bounds.offsetBy(-bounds.origin.x, -bounds.origin.y)};

    // Whole pixels, so that partly covered edge pixels are repainted in full.
    std::vector<gfx::Rect> pixels;
    for (const auto& area : areas) {
        gfx::Rect p = gfx::Rect(area.origin * scale_, area.size * scale_).integral().intersection(full);
        if (!p.isEmpty()) pixels.push_back(p);
    }
    if (pixels.empty() || bitmap_.isEmpty()) return false;

    LayerRenderer renderer(scale_);
    cairo_t* cr = cairo_create(bitmap_.cairoSurface());
    gfx::Rect damage;
    for (const auto& p : pixels) {
        damage = damage.unionWith(p);
        cairo_save(cr);
        cairo_rectangle(cr, p.origin.x, p.origin.y, p.size.width, p.size.height);
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, kBackdrop.red, kBackdrop.green, kBackdrop.blue, kBackdrop.alpha);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_scale(cr, scale_, scale_);
        gfx::Rect dirtyPoints{p.origin.x / scale_, p.origin.y / scale_, p.size.width / scale_, p.size.height / scale_};
        for (const auto& window : current) {
            cairo_save(cr);
            // A window draws like a subview of the screen at its frame.
            gfx::Point offset = window == window_ ? bounds.origin : window->frame().origin;
            if (window == window_) {
                cairo_translate(cr, -bounds.origin.x, -bounds.origin.y);
                gfx::Rect dirty = dirtyPoints.offsetBy(bounds.origin.x, bounds.origin.y);
                if (!window->hidden()) renderer.drawContents(*window, window->presentationState(), cr, dirty);
            } else {
                cairo_translate(cr, offset.x, offset.y);
                gfx::Rect dirty = dirtyPoints.offsetBy(-offset.x, -offset.y).offsetBy(window->bounds().origin.x,
                                                                                       window->bounds().origin.y);
                cairo_translate(cr, -window->bounds().origin.x, -window->bounds().origin.y);
                renderer.drawContents(*window, window->presentationState(), cr, dirty);
            }
            cairo_restore(cr);
        }
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(bitmap_.cairoSurface());
    bitmap_.markDirty();
    lastDamage_ = damage;
    ++frames_;
    return true;
}

} // namespace ui
