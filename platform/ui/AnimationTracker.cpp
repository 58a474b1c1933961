#include "platform/ui/AnimationTracker.h"

#include "platform/base/RunLoop.h"

namespace ui {

void AnimationTracker::leave(bool finished) {
    if (!finished) allFinished_ = false;
    if (pending_ > 0) --pending_;
    if (sealed_ && pending_ == 0) fire(false);
}

void AnimationTracker::seal() {
    if (sealed_) return;
    sealed_ = true;
    if (pending_ == 0) fire(true);
}

void AnimationTracker::fire(bool later) {
    if (fired_) return;
    fired_ = true;
    auto done = std::move(done_);
    done_ = nullptr;
    if (!done) return;
    bool finished = allFinished_;
    if (later)
        base::RunLoop::main().post([done = std::move(done), finished] { done(finished); });
    else
        done(finished);
}

} // namespace ui
