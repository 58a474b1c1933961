#pragma once

#include "platform/base/TimePoint.h"
#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Bits of the directions a swipe may take (the phone's values).
using SwipeDirections = unsigned;
struct SwipeDirection {
    static constexpr SwipeDirections Right = 1u << 0;
    static constexpr SwipeDirections Left = 1u << 1;
    static constexpr SwipeDirections Up = 1u << 2;
    static constexpr SwipeDirections Down = 1u << 3;
};

// A discrete gesture: the fingers travel kMinimumDistance points in one of
// the allowed directions, mostly straight (the sideways drift at most half
// the travel), within kMaximumDuration of going down.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kMinimumDistance = 30;  // points
    static constexpr base::Duration kMaximumDuration = std::chrono::milliseconds(500);

    SwipeDirections direction() const { return direction_; }
    void setDirection(SwipeDirections direction) { direction_ = direction; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

private:
    SwipeDirections direction_ = SwipeDirection::Right;
    int touchesRequired_ = 1;
    gfx::Point start_;
    base::TimePoint startTime_{};
};

} // namespace ui
