#include "platform/ui/Control.h"

#include <algorithm>
#include <spdlog/spdlog.h>

#include "platform/base/Invocation.h"
#include "platform/ui/Event.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace ui {

Control::Control(const gfx::Rect& frame) : View(frame) {}

Control::~Control() = default;

ControlStates Control::state() const {
    ControlStates s = ControlState::Normal;
    if (highlighted_) s |= ControlState::Highlighted;
    if (!enabled_) s |= ControlState::Disabled;
    if (selected_) s |= ControlState::Selected;
    return s;
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        highlighted_ = false;
        if (tracking_) endTouch(true, trackedTouch_.get(), nullptr);
    }
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    stateDidChange();
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment alignment) {
    horizontalAlignment_ = alignment;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment alignment) {
    verticalAlignment_ = alignment;
    setNeedsLayout();
}

// ---- Target-action

void Control::addTarget(const std::shared_ptr<base::Object>& target, base::Selector action, ControlEvents events) {
    if (!action || events == 0) return;
    for (auto& entry : targets_) {
        bool same = entry.hasTarget ? entry.target.lock() == target && target : !target;
        if (same && entry.action == action) {
            entry.events |= events;
            return;
        }
    }
    targets_.push_back({target, target != nullptr, action, events});
}

void Control::removeTarget(const base::Object* target, base::Selector action, ControlEvents events) {
    for (auto& entry : targets_) {
        auto live = entry.target.lock();
        if (target && (!entry.hasTarget || live.get() != target)) continue;
        if (action && entry.action != action) continue;
        entry.events &= ~events;
    }
    std::erase_if(targets_, [](const TargetEntry& e) { return e.events == 0 || (e.hasTarget && e.target.expired()); });
}

std::vector<std::shared_ptr<base::Object>> Control::allTargets() const {
    std::vector<std::shared_ptr<base::Object>> all;
    for (const auto& entry : targets_) {
        auto live = entry.target.lock();
        if (live && std::find(all.begin(), all.end(), live) == all.end()) all.push_back(std::move(live));
    }
    return all;
}

std::vector<base::Selector> Control::actionsForTarget(const base::Object* target, ControlEvents events) const {
    std::vector<base::Selector> actions;
    for (const auto& entry : targets_) {
        if ((entry.events & events) == 0) continue;
        if (target ? !entry.hasTarget || entry.target.lock().get() != target : entry.hasTarget) continue;
        if (std::find(actions.begin(), actions.end(), entry.action) == actions.end()) actions.push_back(entry.action);
    }
    return actions;
}

ControlEvents Control::allControlEvents() const {
    ControlEvents all = 0;
    for (const auto& entry : targets_)
        if (!entry.hasTarget || !entry.target.expired()) all |= entry.events;
    for (const auto& h : handlers_) all |= h.events;
    return all;
}

std::uint64_t Control::addHandler(ControlEvents events, std::function<void(Control&)> handler) {
    auto id = nextHandlerId_++;
    handlers_.push_back({id, events, std::move(handler)});
    return id;
}

void Control::removeHandler(std::uint64_t id) {
    std::erase_if(handlers_, [&](const HandlerEntry& h) { return h.id == id; });
}

bool Control::sendAction(base::Selector action, const std::shared_ptr<base::Object>& target) {
    auto self = this->self();
    std::vector<base::Argument> arguments;
    if (action.argumentCount() >= 1) arguments.emplace_back(base::ObjectPtr(self));
    if (action.argumentCount() >= 2) arguments.emplace_back(base::ObjectPtr());
    std::shared_ptr<base::Object> receiver = target;
    if (!receiver) {
        // Up the responder chain to the first that answers the action.
        for (auto r = std::static_pointer_cast<Responder>(self); r; r = r->nextResponder())
            if (r->respondsToSelector(action.name())) {
                receiver = r;
                break;
            }
        if (!receiver) return false;
    }
    auto result = base::invoke(*receiver, action.name(), arguments);
    if (!result) spdlog::warn("control action {} failed", action.name());
    return static_cast<bool>(result);
}

void Control::sendActionsForControlEvents(ControlEvents events) {
    auto keepAlive = self();  // an action may remove the control
    std::vector<std::pair<std::shared_ptr<base::Object>, base::Selector>> calls;
    for (const auto& entry : targets_) {
        if ((entry.events & events) == 0) continue;
        auto live = entry.target.lock();
        if (entry.hasTarget && !live) continue;
        calls.emplace_back(std::move(live), entry.action);
    }
    for (const auto& [target, action] : calls) sendAction(action, target);
    std::vector<std::function<void(Control&)>> handlers;
    for (const auto& h : handlers_)
        if (h.events & events) handlers.push_back(h.handler);
    for (const auto& h : handlers) h(*this);
}

// ---- Tracking

bool Control::beginTracking(const Touch&, const Event&) { return true; }
bool Control::continueTracking(const Touch&, const Event&) { return true; }
void Control::endTracking(const Touch*, const Event*) {}
void Control::cancelTracking(const Event*) {}

bool Control::isInsideTrackingArea(gfx::Point point) const {
    return bounds().insetBy(-kTrackingMargin, -kTrackingMargin).contains(point);
}

void Control::touchesBegan(const TouchSet& touches, const Event& event) {
    if (!enabled_ || trackedTouch_ || touches.empty()) return;
    auto keepAlive = self();
    const auto& touch = touches.front();
    trackedTouch_ = touch;
    touchInside_ = true;
    tracking_ = beginTracking(*touch, event);
    setHighlighted(true);
    ControlEvents events = ControlEvent::TouchDown;
    if (touch->tapCount() > 1) events |= ControlEvent::TouchDownRepeat;
    sendActionsForControlEvents(events);
}

void Control::touchesMoved(const TouchSet& touches, const Event& event) {
    if (!trackedTouch_ || std::find(touches.begin(), touches.end(), trackedTouch_) == touches.end()) return;
    auto keepAlive = self();
    bool wasInside = touchInside_;
    touchInside_ = isInsideTrackingArea(trackedTouch_->locationInView(this));
    if (tracking_) tracking_ = continueTracking(*trackedTouch_, event);
    setHighlighted(touchInside_);
    ControlEvents events;
    if (touchInside_)
        events = wasInside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragEnter;
    else
        events = wasInside ? ControlEvent::TouchDragExit : ControlEvent::TouchDragOutside;
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const TouchSet& touches, const Event& event) {
    if (!trackedTouch_ || std::find(touches.begin(), touches.end(), trackedTouch_) == touches.end()) return;
    touchInside_ = isInsideTrackingArea(trackedTouch_->locationInView(this));
    endTouch(false, trackedTouch_.get(), &event);
}

void Control::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (!trackedTouch_ || std::find(touches.begin(), touches.end(), trackedTouch_) == touches.end()) return;
    endTouch(true, trackedTouch_.get(), &event);
}

void Control::endTouch(bool cancelled, const Touch* touch, const Event* event) {
    auto keepAlive = self();
    auto keptTouch = trackedTouch_;
    bool inside = touchInside_;
    trackedTouch_.reset();
    if (cancelled)
        cancelTracking(event);
    else if (tracking_)
        endTracking(touch, event);
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    if (cancelled)
        sendActionsForControlEvents(ControlEvent::TouchCancel);
    else
        sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

std::shared_ptr<View> Control::hitTest(gfx::Point point, const Event* event) {
    if (!enabled_) return nullptr;
    return View::hitTest(point, event);
}

bool Control::letsSuperviewGestureBegin(const GestureRecognizer& recognizer) const {
    if (!enabled_) return true;
    auto tap = dynamic_cast<const TapGestureRecognizer*>(&recognizer);
    return !(tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1);
}

} // namespace ui
