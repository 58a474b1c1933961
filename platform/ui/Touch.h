#pragma once

#include <memory>

#include "platform/base/Object.h"
#include "platform/base/TimePoint.h"
#include "platform/gfx/Point.h"
#include "platform/ui/TouchPhase.h"

namespace ui {

class View;
class Window;

// One finger (or the mouse) from the moment it goes down until it lifts.
// The same object is delivered in every phase and names the view it began in
// (held weakly: whoever keeps a touch must not keep its view alive; the
// window keeps the view of an active touch).
class Touch : public base::Object {
public:
    Touch(const std::shared_ptr<View>& view, std::shared_ptr<Window> window, gfx::Point locationInWindow,
          base::TimePoint timestamp, int tapCount);

    TouchPhase phase() const { return phase_; }
    base::TimePoint timestamp() const { return timestamp_; }
    // 1 for a single tap, 2 for the second of a double tap, and so on.
    int tapCount() const { return tapCount_; }
    std::shared_ptr<View> view() const { return view_.lock(); }
    std::shared_ptr<Window> window() const { return window_.lock(); }

    gfx::Point locationInWindow() const { return location_; }
    gfx::Point previousLocationInWindow() const { return previousLocation_; }
    // In `view`'s coordinates; window coordinates for a null view.
    gfx::Point locationInView(const View* view) const;
    gfx::Point previousLocationInView(const View* view) const;

    // Moves the touch on to its next phase; the window's event handling calls this.
    void update(TouchPhase phase, gfx::Point locationInWindow, base::TimePoint timestamp);
    // A touch that did not change while another one did.
    void markStationary();

private:
    std::weak_ptr<View> view_;
    std::weak_ptr<Window> window_;
    TouchPhase phase_ = TouchPhase::Began;
    gfx::Point location_;
    gfx::Point previousLocation_;
    base::TimePoint timestamp_;
    int tapCount_;
};

} // namespace ui
