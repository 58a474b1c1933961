#include "app/FansGroup/Community/QVComunityTabContentView.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"

QVComunityTabContentView::QVComunityTabContentView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clearColor());
}

void QVComunityTabContentView::draw(gfx::Context& context, const gfx::Rect& rect) {
    ui::View::draw(context, rect);
    const double width = bounds().width();
    const double height = bounds().height();
    context.setStrokeColor(gfx::Color::fromRgb(0xD1D3D4));
    context.setLineWidth(1);
    context.strokeLine({0, 0}, {width, 0});
    context.strokeLine({0, height}, {width, height});
    context.strokeLine({width, 4}, {width, height - 4});
}
