#include "platform/ui/TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// One coordinate of the Bézier at parameter s, with end points 0 and 1.
double bezier(double s, double p1, double p2) {
    double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

double bezierSlope(double s, double p1, double p2) {
    double u = 1 - s;
    return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

} // namespace

std::shared_ptr<const TimingFunction> TimingFunction::named(Name name) {
    static const auto linear = withControlPoints(0, 0, 1, 1);
    static const auto easeIn = withControlPoints(0.42, 0, 1, 1);
    static const auto easeOut = withControlPoints(0, 0, 0.58, 1);
    static const auto easeInEaseOut = withControlPoints(0.42, 0, 0.58, 1);
    static const auto standard = withControlPoints(0.25, 0.1, 0.25, 1);
    switch (name) {
    case Name::Linear: return linear;
    case Name::EaseIn: return easeIn;
    case Name::EaseOut: return easeOut;
    case Name::EaseInEaseOut: return easeInEaseOut;
    case Name::Default: return standard;
    }
    return linear;
}

std::shared_ptr<const TimingFunction> TimingFunction::withControlPoints(double x1, double y1, double x2, double y2) {
    return std::make_shared<const TimingFunction>(gfx::Point{x1, y1}, gfx::Point{x2, y2});
}

TimingFunction::TimingFunction(gfx::Point control1, gfx::Point control2)
    : c1_{std::clamp(control1.x, 0.0, 1.0), control1.y}, c2_{std::clamp(control2.x, 0.0, 1.0), control2.y} {}

double TimingFunction::evaluate(double t) const {
    t = std::clamp(t, 0.0, 1.0);
    if (c1_.x == c1_.y && c2_.x == c2_.y) return t;  // a straight line
    // x(s) is monotonic for control x in 0...1: Newton steps, then bisection if they stall.
    double s = t;
    for (int i = 0; i < 8; ++i) {
        double error = bezier(s, c1_.x, c2_.x) - t;
        if (std::abs(error) < 1e-9) return bezier(s, c1_.y, c2_.y);
        double slope = bezierSlope(s, c1_.x, c2_.x);
        if (std::abs(slope) < 1e-7) break;
        s -= error / slope;
    }
    double low = 0, high = 1;
    s = t;
    for (int i = 0; i < 60; ++i) {
        double x = bezier(s, c1_.x, c2_.x);
        if (std::abs(x - t) < 1e-10) break;
        (x < t ? low : high) = s;
        s = (low + high) / 2;
    }
    return bezier(s, c1_.y, c2_.y);
}

} // namespace ui
