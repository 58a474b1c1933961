#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/base/TimePoint.h"
#include "platform/ui/GestureRecognizer.h"

namespace base {
class Timer;
}

namespace ui {

// A discrete gesture: the required number of taps, each made with the
// required number of fingers, none moving more than kAllowableMovement from
// where it went down. The next tap of a multi-tap must start within
// kMaximumTapInterval of the previous one's end, or the gesture fails.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kAllowableMovement = 10;  // points
    static constexpr base::Duration kMaximumTapInterval = std::chrono::milliseconds(350);

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    ~TapGestureRecognizer() override;

protected:
    void reset() override;

private:
    void stopTimer();

    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int tapsDone_ = 0;
    std::size_t touchesThisTap_ = 0;
    gfx::Point tapStart_;  // window points, of the first finger of the first tap
    bool started_ = false;
    std::vector<std::pair<const Touch*, gfx::Point>> starts_;  // where each finger of this tap went down
    std::shared_ptr<base::Timer> timer_;
};

} // namespace ui
