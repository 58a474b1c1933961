#include "platform/ui/Touch.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

Touch::Touch(const std::shared_ptr<View>& view, std::shared_ptr<Window> window, gfx::Point locationInWindow,
             base::TimePoint timestamp, int tapCount)
    : view_(view),
      window_(window),
      location_(locationInWindow),
      previousLocation_(locationInWindow),
      timestamp_(timestamp),
      tapCount_(tapCount) {}

gfx::Point Touch::locationInView(const View* view) const {
    if (!view) return location_;
    return view->convertPointFromView(location_, nullptr);
}

gfx::Point Touch::previousLocationInView(const View* view) const {
    if (!view) return previousLocation_;
    return view->convertPointFromView(previousLocation_, nullptr);
}

void Touch::update(TouchPhase phase, gfx::Point locationInWindow, base::TimePoint timestamp) {
    previousLocation_ = location_;
    location_ = locationInWindow;
    phase_ = phase;
    timestamp_ = timestamp;
}

void Touch::markStationary() {
    if (phase_ == TouchPhase::Began || phase_ == TouchPhase::Moved) phase_ = TouchPhase::Stationary;
}

} // namespace ui
