#include "platform/ui/AnimationEngine.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/base/DisplayLink.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AnimationTracker.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

AnimationEngine& AnimationEngine::shared() {
    static AnimationEngine* engine = new AnimationEngine();  // lives as long as the process (no teardown order issues)
    return *engine;
}

void AnimationEngine::ensureLink() {
    const void* clock = &base::Clock::current();
    if (link_ && link_->isValid() && !link_->isPaused() && linkClock_ == clock) return;
    linkClock_ = clock;
    // A fresh link rather than an unpaused one: its frame grid starts now, on
    // whatever clock is installed now (tests swap clocks between runs).
    if (link_) link_->invalidate();
    link_ = base::DisplayLink::create([](base::DisplayLink&) { AnimationEngine::shared().tick(); });
    link_->add(base::RunLoop::main(), base::RunLoopMode::Default);
    link_->add(base::RunLoop::main(), base::RunLoopMode::Tracking);
}

void AnimationEngine::track(View& view) {
    auto shared = std::static_pointer_cast<View>(view.self());
    bool known = std::any_of(views_.begin(), views_.end(), [&](const Tracked& t) { return t.view.lock() == shared; });
    if (!known) views_.push_back({shared, view.presentedExtentInWindow()});
    ensureLink();
}

void AnimationEngine::finish(AttachedAnimation& attached, bool finished) {
    if (attached.ended) return;
    attached.ended = true;
    auto animation = attached.animation;
    if (!animation) return;
    auto delegate = animation->delegate.lock();
    auto completion = std::move(animation->completion);
    animation->completion = nullptr;
    auto tracker = std::move(attached.tracker);
    auto transactionTracker = std::move(attached.transactionTracker);
    if (delegate) delegate->animationDidStop(*animation, finished);
    if (completion) completion(finished);
    if (tracker) tracker->leave(finished);
    if (transactionTracker) transactionTracker->leave(finished);
}

void AnimationEngine::tick() {
    double now = currentMediaTime();
    auto tracked = views_;
    std::vector<Tracked> keep;
    for (auto& entry : tracked) {
        auto view = entry.view.lock();
        if (!view) continue;
        std::vector<AttachedAnimation> ended;
        std::vector<std::shared_ptr<Animation>> started;
        bool running = false;
        auto& animations = view->attachedAnimations();
        for (auto& a : animations) {
            double elapsed = now - a.begin;
            if (!a.started && elapsed >= 0) {
                a.started = true;
                started.push_back(a.animation);
            }
            if (!a.ended && elapsed >= a.animation->activeDuration()) {
                a.ended = true;
                ended.push_back(a);
            }
            if (!a.ended) running = true;
        }
        // Take the finished ones off before anyone hears about it: a
        // completion may well start the next animation on the same view.
        animations.erase(std::remove_if(animations.begin(), animations.end(),
                                        [](const AttachedAnimation& a) {
                                            return a.ended && a.animation->removedOnCompletion;
                                        }),
                         animations.end());

        gfx::Rect extent = view->presentedExtentInWindow();
        if (auto window = view->window()) {
            window->addDirtyRect(entry.lastExtent);
            window->addDirtyRect(extent);
        }
        if (running) keep.push_back({view, extent});

        for (auto& animation : started)
            if (auto delegate = animation->delegate.lock()) delegate->animationDidStart(*animation);
        for (auto& a : ended) {
            a.ended = false;  // let finish() report it
            finish(a, true);
        }
    }
    // Views that gained animations during the callbacks were added to views_ meanwhile.
    for (auto& entry : views_) {
        auto view = entry.view.lock();
        if (!view) continue;
        bool listed = std::any_of(keep.begin(), keep.end(), [&](const Tracked& t) { return t.view.lock() == view; });
        bool running = std::any_of(view->attachedAnimations().begin(), view->attachedAnimations().end(),
                                   [](const AttachedAnimation& a) { return !a.ended; });
        if (!listed && running) keep.push_back(entry);
    }
    views_ = std::move(keep);
    if (views_.empty() && link_) {
        link_->invalidate();
        link_.reset();
    }
}

} // namespace ui
