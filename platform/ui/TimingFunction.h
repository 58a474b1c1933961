#pragma once

#include <memory>

#include "platform/gfx/Point.h"

namespace ui {

// Maps the fraction of an animation's time that has passed to the fraction of
// its change: a cubic Bézier from (0,0) to (1,1) through two control points.
class TimingFunction {
public:
    enum class Name { Linear, EaseIn, EaseOut, EaseInEaseOut, Default };

    static std::shared_ptr<const TimingFunction> named(Name name);
    static std::shared_ptr<const TimingFunction> withControlPoints(double x1, double y1, double x2, double y2);

    TimingFunction(gfx::Point control1, gfx::Point control2);

    // `t` in 0...1 (clamped); the output may leave 0...1 for overshooting curves.
    double evaluate(double t) const;
    gfx::Point controlPoint1() const { return c1_; }
    gfx::Point controlPoint2() const { return c2_; }

private:
    gfx::Point c1_;
    gfx::Point c2_;
};

using TimingFunctionPtr = std::shared_ptr<const TimingFunction>;

} // namespace ui
