#include "platform/ui/ProgressView.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

#include "platform/gfx/Context.h"

namespace ui {

std::shared_ptr<ProgressView> ProgressView::create(ProgressViewStyle style) {
    return std::make_shared<ProgressView>(style);
}

ProgressView::ProgressView(ProgressViewStyle style)
    : View({0, 0, 100, 2}),
      style_(style),
      track_(style == ProgressViewStyle::Bar ? gfx::Color::clearColor() : gfx::Color::fromRgb(0xB7B7B7)) {
    setUserInteractionEnabled(false);
}

void ProgressView::setProgress(double progress, bool) {
    if (!std::isfinite(progress)) {
        spdlog::warn("progress view: refused the progress {}", progress);
        return;
    }
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress == progress_) return;
    progress_ = progress;
    setNeedsDisplay();
}

void ProgressView::setProgressTintColor(const gfx::Color& color) {
    tint_ = color;
    setNeedsDisplay();
}

void ProgressView::setTrackTintColor(const gfx::Color& color) {
    track_ = color;
    setNeedsDisplay();
}

gfx::Size ProgressView::sizeThatFits(gfx::Size size) const {
    return {size.width > 0 ? size.width : bounds().size.width, style_ == ProgressViewStyle::Bar ? 2.5 : 2};
}

void ProgressView::draw(gfx::Context& context, const gfx::Rect& rect) {
    View::draw(context, rect);
    gfx::Rect b = bounds();
    context.setFillColor(track_);
    context.fillRect(b);
    context.setFillColor(tint_);
    context.fillRect({b.origin.x, b.origin.y, b.size.width * progress_, b.size.height});
}

} // namespace ui
