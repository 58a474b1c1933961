#include "app/Room/Views/PresentTabView.h"

#include "app/Room/Views/GiftPanelMetrics.h"
#include "platform/gfx/Context.h"

std::shared_ptr<PresentTabView> PresentTabView::create(const gfx::Rect& frame) {
    return std::make_shared<PresentTabView>(frame);
}

PresentTabView::PresentTabView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gift_panel::hex(0xFFFFFF));
}

void PresentTabView::setSelected(bool selected) {
    selected_ = selected;
    setNeedsDisplay();
}

void PresentTabView::setDrawLine(bool draw) {
    drawLine_ = draw;
    setNeedsDisplay();
}

void PresentTabView::draw(gfx::Context& context, const gfx::Rect& rect) {
    ui::View::draw(context, rect);
    if (!drawLine_) return;
    const double w = bounds().width();
    const double h = bounds().height();
    context.setStrokeColor(gift_panel::hex(0xE8E8E8));
    context.setLineWidth(1);
    context.strokeLine({w, 10}, {w, h - 10});
}
