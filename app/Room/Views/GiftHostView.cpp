#include "app/Room/Views/GiftHostView.h"

std::shared_ptr<GiftHostView> GiftHostView::create(const gfx::Rect& frame) {
    return std::make_shared<GiftHostView>(frame);
}

GiftHostView::GiftHostView(const gfx::Rect& frame) : ui::View(frame) { setBackgroundColor(gfx::Color::clearColor()); }

std::shared_ptr<ui::View> GiftHostView::hitTest(gfx::Point point, const ui::Event* event) {
    auto hit = ui::View::hitTest(point, event);
    return hit.get() == this ? nullptr : hit;
}
