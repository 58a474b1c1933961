#include "platform/ui/GestureRecognizer.h"

#include <algorithm>
#include <spdlog/spdlog.h>

#include "platform/base/Invocation.h"
#include "platform/base/Number.h"
#include "platform/base/PropertyObserver.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

// Recognisers that hold touches or have left Possible and not yet reset:
// those that compete for the gesture now. Main thread only.
std::vector<std::weak_ptr<GestureRecognizer>>& engaged() {
    static std::vector<std::weak_ptr<GestureRecognizer>> list;
    return list;
}

bool settlePosted = false;

bool isRecognized(GestureRecognizerState s) {
    return s == GestureRecognizerState::Began || s == GestureRecognizerState::Changed ||
           s == GestureRecognizerState::Ended;
}

bool isTerminal(GestureRecognizerState s) {
    return s == GestureRecognizerState::Ended || s == GestureRecognizerState::Cancelled ||
           s == GestureRecognizerState::Failed;
}

const char* stateName(GestureRecognizerState s) {
    switch (s) {
    case GestureRecognizerState::Possible: return "possible";
    case GestureRecognizerState::Began: return "began";
    case GestureRecognizerState::Changed: return "changed";
    case GestureRecognizerState::Ended: return "ended";
    case GestureRecognizerState::Cancelled: return "cancelled";
    case GestureRecognizerState::Failed: return "failed";
    }
    return "?";
}

std::vector<std::shared_ptr<GestureRecognizer>> liveEngaged() {
    std::vector<std::shared_ptr<GestureRecognizer>> live;
    for (const auto& weak : engaged())
        if (auto r = weak.lock()) live.push_back(std::move(r));
    return live;
}

} // namespace

GestureRecognizerDelegate::~GestureRecognizerDelegate() = default;

GestureRecognizer::GestureRecognizer() = default;

GestureRecognizer::~GestureRecognizer() = default;

std::shared_ptr<GestureRecognizer> GestureRecognizer::sharedSelf() {
    return std::static_pointer_cast<GestureRecognizer>(self());
}

void GestureRecognizer::attachToView(const std::shared_ptr<View>& view) { view_ = view; }

void GestureRecognizer::detachFromView() {
    if (isRecognized(state_) && state_ != State::Ended) setState(State::Cancelled);
    touches_.clear();
    view_.reset();
    resetNow();
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled) return;
    if (state_ == State::Began || state_ == State::Changed)
        setState(State::Cancelled);
    else if (state_ == State::Possible && (!touches_.empty() || awaiting_ || isWaitingForFailure()))
        setState(State::Failed);
    touches_.clear();
    resetNow();
}

void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) {
    if (!other || other.get() == this) return;
    requiredToFail_.push_back(other);
    other->waiters_.push_back(sharedSelf());
}

// ---- Target-action

void GestureRecognizer::addTarget(const std::shared_ptr<base::Object>& target, base::Selector action) {
    if (!target || !action) return;
    for (const auto& t : targets_)
        if (t.target.lock() == target && t.action == action) return;
    targets_.push_back({target, action});
}

void GestureRecognizer::removeTarget(const base::Object* target, base::Selector action) {
    std::erase_if(targets_, [&](const Target& t) {
        auto live = t.target.lock();
        if (!live) return true;
        return (!target || live.get() == target) && (!action || t.action == action);
    });
}

std::size_t GestureRecognizer::targetCount() const {
    return static_cast<std::size_t>(
        std::count_if(targets_.begin(), targets_.end(), [](const Target& t) { return !t.target.expired(); }));
}

std::uint64_t GestureRecognizer::addHandler(Handler handler) {
    auto id = nextHandlerId_++;
    handlers_.push_back({id, std::move(handler)});
    return id;
}

void GestureRecognizer::removeHandler(std::uint64_t id) {
    std::erase_if(handlers_, [&](const HandlerEntry& h) { return h.id == id; });
}

void GestureRecognizer::sendActions() {
    auto self = sharedSelf();  // an action may drop the last other reference
    auto targets = targets_;
    for (const auto& t : targets) {
        auto target = t.target.lock();
        if (!target) continue;
        std::vector<base::Argument> arguments;
        if (t.action.argumentCount() >= 1) arguments.emplace_back(base::ObjectPtr(self));
        if (auto result = base::invoke(*target, t.action.name(), arguments); !result)
            spdlog::warn("gesture action {} failed", t.action.name());
    }
    auto handlers = handlers_;
    for (const auto& h : handlers) h.handler(*this);
}

// ---- Touches

gfx::Point GestureRecognizer::locationInView(const View* view) const {
    if (touches_.empty()) return view ? view->convertPointFromView(lastLocationInWindow_, nullptr) : lastLocationInWindow_;
    gfx::Point sum;
    for (const auto& t : touches_) {
        auto p = t->locationInView(view);
        sum.x += p.x;
        sum.y += p.y;
    }
    auto n = static_cast<double>(touches_.size());
    return {sum.x / n, sum.y / n};
}

gfx::Point GestureRecognizer::locationOfTouch(std::size_t index, const View* view) const {
    if (index >= touches_.size()) return {};
    return touches_[index]->locationInView(view);
}

bool GestureRecognizer::wantsTouch(const Touch& touch) {
    if (!enabled_ || isTerminal(state_)) return false;
    if (auto d = delegate(); d && !d->gestureRecognizerShouldReceiveTouch(*this, touch)) return false;
    return true;
}

void GestureRecognizer::trackTouch(const std::shared_ptr<Touch>& touch) {
    if (std::find(touches_.begin(), touches_.end(), touch) != touches_.end()) return;
    touches_.push_back(touch);
    auto& list = engaged();
    std::erase_if(list, [](const auto& w) { return w.expired(); });
    bool listed = std::any_of(list.begin(), list.end(), [&](const auto& w) { return w.lock().get() == this; });
    if (!listed) list.push_back(sharedSelf());
}

void GestureRecognizer::untrackTouch(const Touch& touch) {
    if (tracks(touch)) lastLocationInWindow_ = locationInView(nullptr);
    std::erase_if(touches_, [&](const auto& t) { return t.get() == &touch; });
}

void GestureRecognizer::ignoreTouch(const Touch& touch) { untrackTouch(touch); }

bool GestureRecognizer::tracks(const Touch& touch) const {
    return std::any_of(touches_.begin(), touches_.end(), [&](const auto& t) { return t.get() == &touch; });
}

bool GestureRecognizer::isUndecided() const {
    return state_ == State::Possible && (!touches_.empty() || awaiting_ || isWaitingForFailure());
}

void GestureRecognizer::touchesBegan(const TouchSet&, const Event&) {}
void GestureRecognizer::touchesMoved(const TouchSet&, const Event&) {}
void GestureRecognizer::touchesEnded(const TouchSet&, const Event&) {}
void GestureRecognizer::touchesCancelled(const TouchSet&, const Event&) {
    if (state_ == State::Began || state_ == State::Changed)
        setState(State::Cancelled);
    else if (state_ == State::Possible)
        setState(State::Failed);
}

// ---- The state machine

void GestureRecognizer::setState(State state) {
    switch (state) {
    case State::Possible:
        if (state_ != State::Possible) resetNow();
        return;
    case State::Began:
    case State::Ended:
        if (state_ == State::Possible) {
            recognize(state);
            return;
        }
        if (state == State::Ended && (state_ == State::Began || state_ == State::Changed)) {
            changeState(state);
            sendActions();
        }
        return;
    case State::Changed:
        if (state_ == State::Began || state_ == State::Changed) {
            changeState(state);
            sendActions();
        }
        return;
    case State::Cancelled:
        if (state_ == State::Began || state_ == State::Changed) {
            changeState(state);
            sendActions();
        } else if (state_ == State::Possible) {
            setState(State::Failed);
        }
        return;
    case State::Failed:
        if (state_ != State::Possible) return;
        pending_ = State::Possible;
        changeState(State::Failed);
        resolveWaiters();
        return;
    }
}

bool GestureRecognizer::simultaneousWith(GestureRecognizer& other) {
    if (auto d = delegate(); d && d->gestureRecognizerShouldRecognizeSimultaneously(*this, other)) return true;
    if (auto d = other.delegate(); d && d->gestureRecognizerShouldRecognizeSimultaneously(other, *this)) return true;
    return false;
}

bool GestureRecognizer::prevents(GestureRecognizer& other) {
    if (&other == this) return false;
    if (!canPreventGestureRecognizer(other) || !other.canBePreventedByGestureRecognizer(*this)) return false;
    auto mine = view();
    auto theirs = other.view();
    if (!mine || !theirs || mine->window() != theirs->window()) return false;
    return !simultaneousWith(other);
}

bool GestureRecognizer::mayRecognize() {
    if (!enabled_) return false;
    if (auto d = delegate(); d && !d->gestureRecognizerShouldBegin(*this)) return false;
    auto owner = view();
    if (!owner) return false;
    if (!owner->gestureRecognizerShouldBegin(*this)) return false;
    // A view between a touch and this recogniser's view may keep the touch
    // to itself (a control keeps its own taps).
    for (const auto& touch : touches_) {
        for (auto v = touch->view(); v && v != owner; v = v->superview())
            if (!v->letsSuperviewGestureBegin(*this)) return false;
    }
    // One that has already recognised over these touches keeps them.
    for (const auto& other : liveEngaged())
        if (other.get() != this && (other->state_ == State::Began || other->state_ == State::Changed) &&
            other->prevents(*this))
            return false;
    return true;
}

void GestureRecognizer::recognize(State target) {
    auto self = sharedSelf();
    if (!mayRecognize()) {
        setState(State::Failed);
        return;
    }
    for (const auto& weak : requiredToFail_) {
        auto required = weak.lock();
        if (!required || !required->view()) continue;
        if (required->isUndecided()) {
            pending_ = target;
            return;
        }
        if (isRecognized(required->state_)) {
            setState(State::Failed);
            return;
        }
    }
    pending_ = State::Possible;
    changeState(target);
    for (const auto& other : liveEngaged())
        if (other->state_ == State::Possible && prevents(*other)) other->setState(State::Failed);
    if (cancelsTouchesInView_)
        if (auto owner = view())
            if (auto window = owner->window()) window->cancelViewTouchesForGesture(touches_);
    sendActions();
    resolveWaiters();
}

void GestureRecognizer::resolveWaiters() {
    auto waiters = waiters_;
    std::erase_if(waiters_, [](const auto& w) { return w.expired(); });
    for (const auto& weak : waiters) {
        auto waiter = weak.lock();
        if (!waiter || !waiter->isWaitingForFailure()) continue;
        if (isRecognized(state_)) {
            waiter->setState(State::Failed);
        } else if (!isUndecided()) {
            State wanted = waiter->pending_;
            waiter->pending_ = State::Possible;
            waiter->recognize(wanted);
        }
    }
}

void GestureRecognizer::changeState(State state) {
    if (state == state_) return;
    auto old = base::Number::make(static_cast<std::int64_t>(state_));
    state_ = state;
    auto& list = engaged();
    bool listed = std::any_of(list.begin(), list.end(), [&](const auto& w) { return w.lock().get() == this; });
    if (!listed && state != State::Possible) list.push_back(sharedSelf());
    if (base::hasPropertyObserver(*this))
        base::notifyPropertyChange(*this, "state", old, base::Number::make(static_cast<std::int64_t>(state)));
    if (auto owner = view())
        if (auto window = owner->window()) window->gestureStateChanged(*this);
    if (!settlePosted && base::RunLoop::isMainThread()) {
        settlePosted = true;
        base::RunLoop::main().post([] {
            settlePosted = false;
            settleAll();
        });
    }
}

void GestureRecognizer::resetNow() {
    auto self = sharedSelf();
    bool recognizedBefore = isRecognized(state_);
    pending_ = State::Possible;
    awaiting_ = false;
    touches_.clear();
    changeState(State::Possible);
    std::erase_if(engaged(), [&](const auto& w) { return w.expired() || w.lock().get() == this; });
    reset();
    if (!recognizedBefore) resolveWaiters();
}

void GestureRecognizer::settleAll() {
    for (const auto& r : liveEngaged()) {
        if (!r->touches_.empty() || r->isWaitingForFailure()) continue;
        if (r->state_ == State::Possible && r->awaiting_) continue;
        if (r->state_ == State::Began || r->state_ == State::Changed) continue;
        r->resetNow();
    }
}

std::string GestureRecognizer::description() const {
    return std::string("<") + className() + " " + stateName(state_) + ">";
}

} // namespace ui
