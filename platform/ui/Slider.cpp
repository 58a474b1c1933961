#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

#include "platform/gfx/Context.h"
#include "platform/ui/Touch.h"

namespace ui {

std::shared_ptr<Slider> Slider::create(const gfx::Rect& frame) { return std::make_shared<Slider>(frame); }

Slider::Slider(const gfx::Rect& frame) : Control(frame) {}

void Slider::setValue(double value, bool) {
    if (!std::isfinite(value)) {
        spdlog::warn("slider: refused the value {}", value);
        return;
    }
    value = std::clamp(value, minimum_, std::max(minimum_, maximum_));
    if (value == value_) return;
    value_ = value;
    setNeedsDisplay();
}

void Slider::setMinimumValue(double minimum) {
    minimum_ = minimum;
    if (maximum_ < minimum_) maximum_ = minimum_;
    setValue(value_);
    setNeedsDisplay();
}

void Slider::setMaximumValue(double maximum) {
    maximum_ = maximum;
    if (minimum_ > maximum_) minimum_ = maximum_;
    setValue(value_);
    setNeedsDisplay();
}

void Slider::setMinimumTrackTintColor(const gfx::Color& color) {
    minimumTrack_ = color;
    setNeedsDisplay();
}

void Slider::setMaximumTrackTintColor(const gfx::Color& color) {
    maximumTrack_ = color;
    setNeedsDisplay();
}

void Slider::setThumbTintColor(const gfx::Color& color) {
    thumb_ = color;
    setNeedsDisplay();
}

gfx::Rect Slider::trackRect() const {
    gfx::Rect b = bounds();
    return {b.origin.x, b.midY() - kTrackHeight / 2, b.size.width, kTrackHeight};
}

gfx::Rect Slider::thumbRect() const {
    gfx::Rect b = bounds();
    double range = maximum_ - minimum_;
    double t = range > 0 ? (value_ - minimum_) / range : 0;
    double x = b.origin.x + t * std::max(0.0, b.size.width - kThumbSize);
    return {x, b.midY() - kThumbSize / 2, kThumbSize, kThumbSize};
}

gfx::Size Slider::sizeThatFits(gfx::Size size) const {
    return {size.width > 0 ? size.width : bounds().size.width, 34};
}

double Slider::valueAt(double x) const {
    gfx::Rect b = bounds();
    double travel = std::max(1.0, b.size.width - kThumbSize);
    double t = std::clamp((x - grabOffset_ - b.origin.x) / travel, 0.0, 1.0);
    return minimum_ + t * (maximum_ - minimum_);
}

bool Slider::beginTracking(const Touch& touch, const Event&) {
    moved_ = false;
    gfx::Point p = touch.locationInView(this);
    gfx::Rect grab = thumbRect().insetBy(-10, -10);
    if (!grab.contains(p)) return false;
    grabOffset_ = p.x - thumbRect().origin.x;
    return true;
}

bool Slider::continueTracking(const Touch& touch, const Event&) {
    double before = value_;
    setValue(valueAt(touch.locationInView(this).x));
    if (value_ != before) {
        moved_ = true;
        if (continuous_) sendActionsForControlEvents(ControlEvent::ValueChanged);
    }
    return true;
}

void Slider::endTracking(const Touch*, const Event*) {
    if (moved_ && !continuous_) sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Slider::draw(gfx::Context& context, const gfx::Rect& rect) {
    Control::draw(context, rect);
    gfx::Rect track = trackRect();
    gfx::Rect thumb = thumbRect();
    double split = thumb.midX();
    context.setFillColor(minimumTrack_);
    context.fillRoundedRect({track.origin.x, track.origin.y, split - track.origin.x, track.size.height}, 1);
    context.setFillColor(maximumTrack_);
    context.fillRoundedRect({split, track.origin.y, track.maxX() - split, track.size.height}, 1);
    context.save();
    context.setShadow({0, 2}, 4, gfx::Color::fromWhite(0, 0.25));
    context.setFillColor(enabled() ? thumb_ : thumb_.withAlpha(0.6));
    context.fillEllipse(thumb);
    context.restore();
}

} // namespace ui
