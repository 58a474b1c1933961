#pragma once

namespace ui {

// The motion of one axis of a scroll view once the finger has let go, as the
// phone moves it: friction that takes a fixed share of the speed every
// millisecond, a critically damped spring that pulls an offset back to the
// edge it ran past, and the rubber band that resists a drag beyond the edge.
// Pure functions of time, so they read the same at any frame rate.

// Offsets the content may rest at on one axis ([minimum, maximum]; maximum >= minimum).
struct ScrollRange {
    double minimum = 0;
    double maximum = 0;
    double clamp(double offset) const;
    bool contains(double offset) const { return offset >= minimum && offset <= maximum; }
};

// How far the content moves for a drag of `overshoot` points past the edge of
// a view `dimension` points long (always less than the drag and than the view).
double rubberBandDistance(double overshoot, double dimension);
// A dragged offset with the part past the range rubber-banded.
double rubberBandedOffset(double offset, const ScrollRange& range, double dimension);
// The drag that rubber-bands to `offset`: where a drag caught past the edge starts from.
double unbandedOffset(double offset, const ScrollRange& range, double dimension);

class ScrollAxisMotion {
public:
    // Speed kept per millisecond.
    static constexpr double kNormalDecelerationRate = 0.998;
    static constexpr double kFastDecelerationRate = 0.99;
    // Below this speed (points per second) the content stops.
    static constexpr double kStopSpeed = 5;
    // The spring that brings content back to an edge or onto a page (per second).
    static constexpr double kBounceStiffness = 12;
    static constexpr double kPagingStiffness = 16;

    // At rest at `offset`.
    static ScrollAxisMotion atRest(double offset);
    // Slowing down from `velocity` (points per second). Running past the range
    // turns into a bounce when `bounces`, or stops at the edge when not. Starting
    // outside the range, it springs back at once.
    static ScrollAxisMotion decelerating(double offset, double velocity, double rate, const ScrollRange& range,
                                         bool bounces);
    // A spring onto `target` without overshooting it.
    static ScrollAxisMotion springing(double offset, double velocity, double target, double stiffness);

    // Where an unhindered deceleration from `velocity` comes to rest.
    static double restingOffset(double offset, double velocity, double rate);

    // Moves the motion on by `seconds`.
    void advance(double seconds);
    double offset() const { return offset_; }
    double velocity() const { return velocity_; }
    bool isMoving() const { return phase_ != Phase::Rest; }
    // Past the edge and on its way back.
    bool isBouncing() const { return phase_ == Phase::Spring && bounce_; }
    // Where the motion will come to rest.
    double target() const;

private:
    enum class Phase { Rest, Decelerate, Spring };
    void startSpring(double target, double stiffness, bool bounce);
    void settle(double offset);

    Phase phase_ = Phase::Rest;
    double offset_ = 0;
    double velocity_ = 0;
    // Deceleration
    double rate_ = kNormalDecelerationRate;
    ScrollRange range_;
    bool bounces_ = true;
    double startOffset_ = 0;
    double startVelocity_ = 0;
    double elapsed_ = 0;
    // Spring: displacement d(t) = (a + b t) e^(-w t) from target_.
    double target_ = 0;
    double stiffness_ = kBounceStiffness;
    double springA_ = 0;
    double springB_ = 0;
    bool bounce_ = false;
};

} // namespace ui
