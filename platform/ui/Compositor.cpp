#include "platform/ui/Compositor.h"

#include <cmath>

#include "platform/gfx/Context.h"
#include "platform/ui/Window.h"

namespace ui {

Compositor::Compositor(std::shared_ptr<Window> window, double scale)
    : window_(std::move(window)), scale_(scale > 0 ? scale : 1) {}

bool Compositor::needsRender() const {
    gfx::Size size = window_->bounds().size * scale_;
    bool resized = bitmap_.width() != static_cast<int>(std::ceil(size.width)) ||
                   bitmap_.height() != static_cast<int>(std::ceil(size.height));
    return resized || window_->needsRender();
}

bool Compositor::renderIfNeeded() {
    window_->layoutTree();

    gfx::Rect bounds = window_->bounds();
    int width = static_cast<int>(std::ceil(bounds.size.width * scale_));
    int height = static_cast<int>(std::ceil(bounds.size.height * scale_));
    gfx::Rect dirty = window_->takeDirtyRect();
    if (bitmap_.width() != width || bitmap_.height() != height) {
        bitmap_ = gfx::Bitmap(width, height);
        dirty = bounds;
    }
    // Whole pixels, so that partly covered edge pixels are repainted in full.
    gfx::Rect pixels = gfx::Rect(dirty.origin * scale_, dirty.size * scale_)
                           .offsetBy(-bounds.origin.x * scale_, -bounds.origin.y * scale_)
                           .integral()
                           .intersection({0, 0, static_cast<double>(width), static_cast<double>(height)});
    if (pixels.isEmpty()) return false;

    {
        gfx::Context context(bitmap_);
        context.clipToRect(pixels);
        context.clear(kBackdrop);
        context.scale(scale_, scale_);
        context.translate(-bounds.origin.x, -bounds.origin.y);
        gfx::Rect dirtyPoints{pixels.origin.x / scale_ + bounds.origin.x, pixels.origin.y / scale_ + bounds.origin.y,
                              pixels.size.width / scale_, pixels.size.height / scale_};
        drawTree(*window_, context, dirtyPoints);
    }
    lastDamage_ = pixels;
    ++frames_;
    return true;
}

// `dirty` is in the view's own (bounds) coordinates; the context is set up for them.
void Compositor::drawTree(View& view, gfx::Context& context, const gfx::Rect& dirty) {
    if (view.hidden() || view.alpha() <= 0) return;
    bool faded = view.alpha() < 1;
    context.save();
    if (faded) context.beginTransparencyLayer();
    if (view.clipsToBounds()) context.clipToRect(view.bounds());

    gfx::Rect area = dirty.intersection(view.bounds());
    if (!area.isEmpty()) {
        if (!view.backgroundColor().isClear()) {
            context.setFillColor(view.backgroundColor());
            context.fillRect(area);
        }
        context.save();
        view.draw(context, area);
        context.restore();
        view.clearNeedsDisplay();
    }

    for (const auto& subview : std::vector(view.subviews())) {
        gfx::AffineTransform toSuperview = subview->transformToSuperview();
        auto toSubview = toSuperview.inverted();
        if (!toSubview) continue;  // squashed flat: nothing to see
        gfx::Rect subDirty = dirty.applying(*toSubview);
        if (!subDirty.intersects(subview->visibleExtent())) continue;
        context.save();
        context.concat(toSuperview);
        drawTree(*subview, context, subDirty);
        context.restore();
    }

    if (faded) context.endTransparencyLayer(view.alpha());
    context.restore();
}

} // namespace ui
