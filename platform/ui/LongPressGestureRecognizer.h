#pragma once

#include <memory>

#include "platform/base/TimePoint.h"
#include "platform/ui/GestureRecognizer.h"

namespace base {
class Timer;
}

namespace ui {

// A continuous gesture: the required fingers held down for the minimum
// duration (0.5 s), none straying more than the allowable movement (10
// points) before then, begin it; moves after that change it; lifting ends it.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    ~LongPressGestureRecognizer() override;

    base::Duration minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(base::Duration duration) { minimumPressDuration_ = duration; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

protected:
    void reset() override;

private:
    void stopTimer();

    base::Duration minimumPressDuration_ = std::chrono::milliseconds(500);
    double allowableMovement_ = 10;
    int touchesRequired_ = 1;
    gfx::Point start_;  // window points, the centroid when the fingers were all down
    std::shared_ptr<base::Timer> timer_;
};

} // namespace ui
