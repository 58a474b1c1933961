#include "app/Tools/Views/DashLineView.h"

#include "app/Tools/Category/ImageResource.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"

#include <cmath>

std::shared_ptr<DashLineView> DashLineView::create(const gfx::Rect& frame) {
    return std::make_shared<DashLineView>(frame);
}

DashLineView::DashLineView(const gfx::Rect& frame)
    : ui::View(frame), dashImage_(ImageResource::imageForKey("dash_line")) {
    setBackgroundColor(gfx::Color::clearColor());
}

void DashLineView::setDashImage(std::shared_ptr<gfx::Image> image) {
    dashImage_ = std::move(image);
    setNeedsDisplay();
}

void DashLineView::draw(gfx::Context& context, const gfx::Rect& rect) {
    if (!dashImage_) return;
    gfx::Size tile = dashImage_->size();
    if (tile.width <= 0 || tile.height <= 0) return;
    context.save();
    context.clipToRect(rect);
    // Tiles laid from the view's origin, as a pattern colour fills.
    double startX = std::floor(rect.minX() / tile.width) * tile.width;
    double startY = std::floor(rect.minY() / tile.height) * tile.height;
    for (double y = startY; y < rect.maxY(); y += tile.height) {
        for (double x = startX; x < rect.maxX(); x += tile.width) context.drawImage(*dashImage_, {x, y, tile.width, tile.height});
    }
    context.restore();
}
