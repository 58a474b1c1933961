#pragma once

#include <functional>

namespace ui {

// Waits for a group of animations (those of one animation block or one
// transaction) and calls its completion once, when the last has ended and no
// more can join. `finished` is false if any of them was cut short.
class AnimationTracker {
public:
    explicit AnimationTracker(std::function<void(bool finished)> done) : done_(std::move(done)) {}

    void join() { ++pending_; }
    void leave(bool finished);
    // No more animations will join; with none pending the completion is
    // posted to the main run loop (it never runs inside the block that made it).
    void seal();
    bool isDone() const { return fired_; }

private:
    void fire(bool later);

    std::function<void(bool)> done_;
    int pending_ = 0;
    bool sealed_ = false;
    bool fired_ = false;
    bool allFinished_ = true;
};

} // namespace ui
