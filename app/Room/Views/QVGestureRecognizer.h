#pragma once

// A recogniser that takes any touch at once and reports every phase of it to
// one block, with where the touch began, where it was before and where it is
// now, in the recogniser's view. With several fingers the points come from
// whichever touch of each event's set comes first. Main thread.

#include <cstdint>
#include <functional>

#include "platform/gfx/Point.h"
#include "platform/ui/GestureRecognizer.h"

class QVGestureRecognizer : public ui::GestureRecognizer {
public:
    // Phases as the block gets them.
    enum Phase : std::uint64_t { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };
    using Action = std::function<void(QVGestureRecognizer& recognizer, std::uint64_t phase)>;

    Action action;

    gfx::Point startPoint() const { return startPoint_; }
    gfx::Point lastPoint() const { return lastPoint_; }
    gfx::Point currentPoint() const { return currentPoint_; }

    // Cancels a touch in progress (phase 3); nothing once it has ended.
    void cancel();

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    gfx::Point pointOf(const ui::TouchSet& touches) const;
    void report(std::uint64_t phase);

    gfx::Point startPoint_;
    gfx::Point lastPoint_;
    gfx::Point currentPoint_;
};
