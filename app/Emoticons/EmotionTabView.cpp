#include "app/Emoticons/EmotionTabView.h"

#include "app/Tools/Category/ColorQVAdd.h"
#include "platform/gfx/Context.h"

std::shared_ptr<EmotionTabView> EmotionTabView::create(const gfx::Rect& frame) {
    return std::make_shared<EmotionTabView>(frame);
}

void EmotionTabView::setSelected(bool selected) {
    selected_ = selected;
    setNeedsDisplay();
}

void EmotionTabView::draw(gfx::Context& context, const gfx::Rect&) {
    const gfx::Rect bounds = this->bounds();
    context.save();
    context.setStrokeColor(QVColorFromHex(0xD1D3D4));
    context.setLineWidth(1);
    context.strokeLine({bounds.width(), 4}, {bounds.width(), bounds.height() - 4});
    context.restore();
}
