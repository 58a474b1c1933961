#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Selector.h"
#include "platform/gfx/Point.h"
#include "platform/ui/Responder.h"

namespace ui {

class Event;
class GestureRecognizer;
class Touch;
class View;

enum class GestureRecognizerState {
    Possible,   // watching the touches, nothing decided yet
    Began,      // a continuous gesture started
    Changed,    // ... and moved on
    Ended,      // a continuous gesture ended, or a discrete one was recognised
    Cancelled,  // a continuous gesture was called off
    Failed,     // the touches are not this gesture
};
inline constexpr GestureRecognizerState kGestureRecognized = GestureRecognizerState::Ended;

// What a recogniser asks before it acts; every answer has a permissive default.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate();
    // Asked when the recogniser is about to leave Possible; false makes it fail.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    // Asked before a new touch reaches the recogniser; false keeps the touch from it.
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
    // Whether both may recognise over the same touches (either delegate saying yes is enough).
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer& /*other*/) {
        return false;
    }
};

// Turns the touches of a view (and of the views inside it) into a gesture. A
// recogniser sees the touches before the view does. Discrete gestures go from
// Possible to Ended (recognised) or Failed; continuous ones through Began,
// Changed, and Ended or Cancelled. Targets hear of Began, Changed, Ended and
// Cancelled. Once all its touches are gone and it has settled, it resets to
// Possible.
//
// Rules between recognisers working on the same touches: one that recognises
// makes the others fail unless a delegate lets them recognise together; one
// that must wait for another's failure (requireGestureRecognizerToFail) holds
// back its recognition until that one fails, and fails if that one
// recognises. With cancelsTouchesInView (the default) the view's touches are
// cancelled when the gesture is recognised; with delaysTouchesBegan the view
// sees no touch until the recogniser has failed (and none at all if it
// recognises).
//
// `state` reports each change through the key-value hook (key "state", the
// raw value as a number).
class GestureRecognizer : public base::Object {
public:
    using State = GestureRecognizerState;
    using Handler = std::function<void(GestureRecognizer&)>;

    GestureRecognizer();
    ~GestureRecognizer() override;

    State state() const { return state_; }
    // For subclasses and tests; the transition rules above apply.
    void setState(State state);

    bool enabled() const { return enabled_; }
    // Disabling cancels a gesture in progress and drops the touches.
    void setEnabled(bool enabled);

    std::shared_ptr<View> view() const { return view_.lock(); }

    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }

    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
    void setDelaysTouchesBegan(bool delays) { delaysTouchesBegan_ = delays; }

    // This recogniser recognises only after `other` failed.
    void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);

    // ---- Target-action. Targets are held weakly; the action gets the
    // recogniser as its argument when its selector takes one.
    void addTarget(const std::shared_ptr<base::Object>& target, base::Selector action);
    // A null target or a null action matches any.
    void removeTarget(const base::Object* target, base::Selector action);
    std::size_t targetCount() const;
    // A handler called with the targets (kept until removed). Returns its id.
    std::uint64_t addHandler(Handler handler);
    void removeHandler(std::uint64_t id);

    // ---- Where the touches are: their centroid (where they were last, once
    // they are gone), or one of them.
    std::size_t numberOfTouches() const { return touches_.size(); }
    gfx::Point locationInView(const View* view) const;
    gfx::Point locationOfTouch(std::size_t index, const View* view) const;
    const TouchSet& touches() const { return touches_; }

    // Recognisers that may not recognise together with `other` however they
    // are asked: the defaults say every recogniser prevents every other.
    virtual bool canPreventGestureRecognizer(const GestureRecognizer&) const { return true; }
    virtual bool canBePreventedByGestureRecognizer(const GestureRecognizer&) const { return true; }

    // ---- Touch input from the window (subclasses override).
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    // ---- For the window's delivery.
    // Attaches to `view` (View::addGestureRecognizer calls this).
    void attachToView(const std::shared_ptr<View>& view);
    void detachFromView();
    bool wantsTouch(const Touch& touch);
    void trackTouch(const std::shared_ptr<Touch>& touch);
    void untrackTouch(const Touch& touch);
    bool tracks(const Touch& touch) const;
    // Whether it is still deciding (Possible with touches, or waiting for more).
    bool isUndecided() const;
    // Whether it waits for another's failure before recognising.
    bool isWaitingForFailure() const { return pending_ != State::Possible; }
    // Resets every recogniser that has settled and has no touches left.
    static void settleAll();

    std::string description() const override;

protected:
    // Back to the start; called on reset.
    virtual void reset() {}
    // Keeps waiting although no touch is down (a tap waiting for the next tap).
    void setAwaitingMoreTouches(bool awaiting) { awaiting_ = awaiting; }
    // Stops receiving a touch (it stays with the view).
    void ignoreTouch(const Touch& touch);

private:
    struct Target {
        std::weak_ptr<base::Object> target;
        base::Selector action;
    };
    struct HandlerEntry {
        std::uint64_t id;
        Handler handler;
    };

    bool mayRecognize();
    void recognize(State target);
    void changeState(State state);
    void sendActions();
    void resolveWaiters();
    void resetNow();
    bool prevents(GestureRecognizer& other);
    bool simultaneousWith(GestureRecognizer& other);
    std::shared_ptr<GestureRecognizer> sharedSelf();

    State state_ = State::Possible;
    State pending_ = State::Possible;  // the recognition held back by a failure requirement
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool delaysTouchesBegan_ = false;
    bool awaiting_ = false;
    std::weak_ptr<View> view_;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    gfx::Point lastLocationInWindow_;  // where the touches were when the last one went
    std::vector<std::weak_ptr<GestureRecognizer>> requiredToFail_;
    std::vector<std::weak_ptr<GestureRecognizer>> waiters_;  // those that require this one to fail
    std::vector<Target> targets_;
    std::vector<HandlerEntry> handlers_;
    std::uint64_t nextHandlerId_ = 1;
    TouchSet touches_;
};

} // namespace ui
