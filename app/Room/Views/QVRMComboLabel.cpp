#include "app/Room/Views/QVRMComboLabel.h"

#include "app/Tools/Category/ColorQVAdd.h"
#include "platform/gfx/Context.h"

std::shared_ptr<QVRMComboLabel> QVRMComboLabel::create(const gfx::Rect& frame) {
    return std::make_shared<QVRMComboLabel>(frame);
}

QVRMComboLabel::QVRMComboLabel(const gfx::Rect& frame)
    : ui::Label(frame), textBorderColor_(ColorQVAdd::colorWithHexString("#ffffff").value_or(gfx::Color::whiteColor())) {
    setTextColor(gfx::Color::fromRgb(0x50CA1A));
}

void QVRMComboLabel::setTextBorderColor(const gfx::Color& color) {
    textBorderColor_ = color;
    setNeedsDisplay();
}

void QVRMComboLabel::setTextBorderWidth(double width) {
    textBorderWidth_ = width;
    setNeedsDisplay();
}

void QVRMComboLabel::drawTextInRect(gfx::Context& context, const gfx::Rect& rect) {
    const gfx::Size offset = shadowOffset();
    const gfx::Color fill = textColor();
    context.save();
    context.setLineWidth(textBorderWidth_);
    context.setLineJoin(gfx::LineJoin::Round);
    context.setTextDrawingMode(gfx::TextDrawingMode::Stroke);
    setTextColorForDrawing(textBorderColor_);
    ui::Label::drawTextInRect(context, rect);
    context.setTextDrawingMode(gfx::TextDrawingMode::Fill);
    setTextColorForDrawing(fill);
    setShadowOffsetForDrawing({0, 0});
    ui::Label::drawTextInRect(context, rect);
    setShadowOffsetForDrawing(offset);
    context.restore();
}
