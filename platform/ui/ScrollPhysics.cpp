#include "platform/ui/ScrollPhysics.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// How stiff the rubber band feels: the phone's constant.
constexpr double kRubberBandCoefficient = 0.55;
// Closer than this to its target (points), a slow spring is done.
constexpr double kSpringRestDistance = 0.25;

double decelerationSpeedAfter(double velocity, double rate, double seconds) {
    return velocity * std::pow(rate, seconds * 1000);
}

double decelerationDistanceAfter(double velocity, double rate, double seconds) {
    return velocity * (std::pow(rate, seconds * 1000) - 1) / (1000 * std::log(rate));
}

} // namespace

double ScrollRange::clamp(double offset) const { return std::clamp(offset, minimum, std::max(minimum, maximum)); }

double rubberBandDistance(double overshoot, double dimension) {
    if (dimension <= 0) return 0;
    double magnitude = (1 - 1 / (std::abs(overshoot) * kRubberBandCoefficient / dimension + 1)) * dimension;
    return overshoot < 0 ? -magnitude : magnitude;
}

double rubberBandedOffset(double offset, const ScrollRange& range, double dimension) {
    double clamped = range.clamp(offset);
    return clamped + rubberBandDistance(offset - clamped, dimension);
}

double unbandedOffset(double offset, const ScrollRange& range, double dimension) {
    double clamped = range.clamp(offset);
    double moved = std::abs(offset - clamped);
    if (moved == 0 || dimension <= 0) return offset;
    moved = std::min(moved, dimension * 0.999);
    double overshoot = dimension / kRubberBandCoefficient * (1 / (1 - moved / dimension) - 1);
    return offset < clamped ? clamped - overshoot : clamped + overshoot;
}

ScrollAxisMotion ScrollAxisMotion::atRest(double offset) {
    ScrollAxisMotion motion;
    motion.settle(offset);
    return motion;
}

ScrollAxisMotion ScrollAxisMotion::decelerating(double offset, double velocity, double rate, const ScrollRange& range,
                                                bool bounces) {
    ScrollAxisMotion motion;
    motion.offset_ = offset;
    motion.velocity_ = velocity;
    motion.rate_ = std::clamp(rate, 0.5, 0.9999);
    motion.range_ = range;
    motion.bounces_ = bounces;
    if (!range.contains(offset)) {
        if (bounces)
            motion.startSpring(range.clamp(offset), kBounceStiffness, true);
        else
            motion.settle(range.clamp(offset));
        return motion;
    }
    if (std::abs(velocity) <= kStopSpeed) {
        motion.settle(offset);
        return motion;
    }
    motion.phase_ = Phase::Decelerate;
    motion.startOffset_ = offset;
    motion.startVelocity_ = velocity;
    motion.elapsed_ = 0;
    return motion;
}

ScrollAxisMotion ScrollAxisMotion::springing(double offset, double velocity, double target, double stiffness) {
    ScrollAxisMotion motion;
    motion.offset_ = offset;
    motion.velocity_ = velocity;
    motion.startSpring(target, stiffness, false);
    return motion;
}

double ScrollAxisMotion::restingOffset(double offset, double velocity, double rate) {
    if (std::abs(velocity) <= kStopSpeed) return offset;
    double stopSpeed = velocity < 0 ? -kStopSpeed : kStopSpeed;
    return offset + (stopSpeed - velocity) / (1000 * std::log(rate));
}

double ScrollAxisMotion::target() const {
    switch (phase_) {
    case Phase::Rest: return offset_;
    case Phase::Spring: return target_;
    case Phase::Decelerate: return range_.clamp(restingOffset(startOffset_, startVelocity_, rate_));
    }
    return offset_;
}

void ScrollAxisMotion::settle(double offset) {
    phase_ = Phase::Rest;
    offset_ = offset;
    velocity_ = 0;
}

void ScrollAxisMotion::startSpring(double target, double stiffness, bool bounce) {
    phase_ = Phase::Spring;
    target_ = target;
    stiffness_ = stiffness;
    bounce_ = bounce;
    elapsed_ = 0;
    springA_ = offset_ - target;
    double velocity = velocity_;
    // A spring that would carry the content through its target starts slower instead.
    if (springA_ * (velocity + stiffness * springA_) < 0) velocity = -stiffness * springA_;
    springB_ = velocity + stiffness * springA_;
    velocity_ = velocity;
    if (std::abs(springA_) < kSpringRestDistance && std::abs(velocity) < kStopSpeed) settle(target);
}

void ScrollAxisMotion::advance(double seconds) {
    if (seconds <= 0) return;
    if (phase_ == Phase::Decelerate) {
        double stopTime = std::log(kStopSpeed / std::abs(startVelocity_)) / (1000 * std::log(rate_));
        double t = std::min(elapsed_ + seconds, stopTime);
        double offset = startOffset_ + decelerationDistanceAfter(startVelocity_, rate_, t);
        if (range_.contains(offset)) {
            elapsed_ += seconds;
            offset_ = offset;
            velocity_ = decelerationSpeedAfter(startVelocity_, rate_, t);
            if (elapsed_ >= stopTime) settle(offset);
            return;
        }
        // Ran past an edge this step: find when, and bounce (or stop) there.
        double edge = offset < range_.minimum ? range_.minimum : range_.maximum;
        double fraction = 1 + (edge - startOffset_) * 1000 * std::log(rate_) / startVelocity_;
        double crossing = fraction > 0 ? std::log(fraction) / (1000 * std::log(rate_)) : elapsed_;
        crossing = std::clamp(crossing, elapsed_, elapsed_ + seconds);
        double remaining = elapsed_ + seconds - crossing;
        offset_ = edge;
        velocity_ = decelerationSpeedAfter(startVelocity_, rate_, crossing);
        if (!bounces_) {
            settle(edge);
            return;
        }
        startSpring(edge, kBounceStiffness, true);
        advance(remaining);
        return;
    }
    if (phase_ == Phase::Spring) {
        elapsed_ += seconds;
        double t = elapsed_;
        double decay = std::exp(-stiffness_ * t);
        double displacement = (springA_ + springB_ * t) * decay;
        offset_ = target_ + displacement;
        velocity_ = (springB_ - stiffness_ * (springA_ + springB_ * t)) * decay;
        if (std::abs(displacement) < kSpringRestDistance && std::abs(velocity_) < kStopSpeed) settle(target_);
    }
}

} // namespace ui
