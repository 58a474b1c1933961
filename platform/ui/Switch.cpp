#include "platform/ui/Switch.h"

#include <algorithm>

#include "platform/gfx/Context.h"
#include "platform/ui/Touch.h"

namespace ui {

std::shared_ptr<Switch> Switch::create(const gfx::Rect& frame) { return std::make_shared<Switch>(frame); }

Switch::Switch(const gfx::Rect& frame) : Control({frame.origin, kSize}) {}

void Switch::setOn(bool on, bool) {
    on_ = on;
    thumbPosition_ = on ? 1 : 0;
    setNeedsDisplay();
}

void Switch::setOnTintColor(const gfx::Color& color) {
    onTint_ = color;
    setNeedsDisplay();
}

void Switch::setTintColor(const gfx::Color& color) {
    tint_ = color;
    setNeedsDisplay();
}

void Switch::setThumbTintColor(const gfx::Color& color) {
    thumbTint_ = color;
    setNeedsDisplay();
}

bool Switch::beginTracking(const Touch& touch, const Event&) {
    dragged_ = false;
    startX_ = touch.locationInView(this).x;
    return true;
}

bool Switch::continueTracking(const Touch& touch, const Event&) {
    double dx = touch.locationInView(this).x - startX_;
    if (std::abs(dx) > 4) dragged_ = true;
    if (dragged_) {
        double travel = bounds().size.width - bounds().size.height;
        thumbPosition_ = std::clamp((on_ ? 1.0 : 0.0) + dx / travel, 0.0, 1.0);
        setNeedsDisplay();
    }
    return true;
}

void Switch::endTracking(const Touch*, const Event*) {
    bool next = dragged_ ? thumbPosition_ >= 0.5 : (isTouchInside() ? !on_ : on_);
    bool changed = next != on_;
    setOn(next);
    if (changed) sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Switch::cancelTracking(const Event*) { setOn(on_); }

void Switch::draw(gfx::Context& context, const gfx::Rect& rect) {
    Control::draw(context, rect);
    gfx::Rect b = bounds();
    double radius = b.size.height / 2;
    context.setFillColor(thumbPosition_ >= 0.5 ? onTint_ : tint_);
    context.fillRoundedRect(b, radius);
    double inset = 2;
    double diameter = b.size.height - 2 * inset;
    double x = b.origin.x + inset + thumbPosition_ * (b.size.width - 2 * inset - diameter);
    context.setFillColor(enabled() ? thumbTint_ : thumbTint_.withAlpha(0.5));
    context.fillEllipse({x, b.origin.y + inset, diameter, diameter});
}

} // namespace ui
