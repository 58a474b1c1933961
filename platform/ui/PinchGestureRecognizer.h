#pragma once

#include "platform/base/TimePoint.h"
#include "platform/ui/GestureRecognizer.h"

namespace ui {

// A continuous gesture of two fingers moving apart or together: it begins
// once their distance changed by kHysteresis points; `scale` is the distance
// now over the distance when it began (settable, to count on from a new
// base); `velocity` is the change of scale per second. A finger lifting ends it.
class PinchGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kHysteresis = 8;  // points

    double scale() const { return scale_; }
    void setScale(double scale);
    double velocity() const { return velocity_; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

protected:
    void reset() override;

private:
    double spread() const;  // the distance of the two fingers

    double initialSpread_ = 0;
    double baseSpread_ = 0;  // the distance that scale 1 stands for
    double scale_ = 1;
    double velocity_ = 0;
    base::TimePoint lastTime_{};
};

} // namespace ui
