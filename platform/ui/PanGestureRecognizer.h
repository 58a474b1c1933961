#pragma once

#include <deque>

#include "platform/base/TimePoint.h"
#include "platform/ui/GestureRecognizer.h"

namespace ui {

// A continuous gesture: fingers (between the minimum and maximum number)
// moving more than kHysteresis points begin it; each further move changes
// it; lifting the last finger ends it. The translation counts from where the
// gesture began, so what follows the fingers moves 1:1 without a jump; the
// velocity is measured over the last kVelocityWindow (50 ms) of movement, in points
// per second.
class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kHysteresis = 10;  // points
    static constexpr base::Duration kVelocityWindow = std::chrono::milliseconds(50);

    std::size_t minimumNumberOfTouches() const { return minimumTouches_; }
    void setMinimumNumberOfTouches(std::size_t n) { minimumTouches_ = n < 1 ? 1 : n; }
    std::size_t maximumNumberOfTouches() const { return maximumTouches_; }
    void setMaximumNumberOfTouches(std::size_t n) { maximumTouches_ = n; }

    // In the coordinates of `view` (window points for null).
    gfx::Point translationInView(const View* view) const;
    void setTranslation(gfx::Point translation, const View* view);
    gfx::Point velocityInView(const View* view) const;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

protected:
    void reset() override;
    // Whether a move of `delta` (window points) from the start may begin the
    // gesture; subclasses narrow it (edges, directions).
    virtual bool shouldBeginWithMovement(gfx::Point delta) const;
    // Called before a touch reaches a pan that has not begun; false makes it fail.
    virtual bool acceptsFirstTouch(const Touch&) const { return true; }

private:
    struct Sample {
        base::TimePoint time;
        gfx::Point location;
    };
    gfx::Point centroid() const;  // window points
    // Keeps the translation steady when fingers come or go.
    void reanchor(gfx::Point before, gfx::Point after);
    void addSample(base::TimePoint time);

    std::size_t minimumTouches_ = 1;
    std::size_t maximumTouches_ = static_cast<std::size_t>(-1);
    gfx::Point start_;   // window points, where the translation counts from
    gfx::Point origin_;  // window points, where the fingers went down
    std::deque<Sample> samples_;
    gfx::Point velocity_;  // window points per second, kept after the fingers lift
};

} // namespace ui
