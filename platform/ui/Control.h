#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Selector.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/View.h"

namespace ui {

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// A view that tracks a touch and reports what happens to it as control
// events to its targets. A touch that goes down highlights the control
// (touch down); while it moves the control tells drags inside, outside and
// across the edge, counting as inside up to kTrackingMargin points beyond its
// bounds (the phone's margin); lifting ends with touch up inside or outside; a
// cancelled touch sends touch cancel. A disabled or hidden control gets no
// touch. A tap recogniser of a view above does not take a control's own taps.
//
// Targets are held weakly and get their action by selector (`tap`, `tap:`
// with the sender, `tap:event:` with the sender and no event); a null target
// sends the action up the responder chain to the first responder that
// answers it.
class Control : public View {
public:
    static constexpr double kTrackingMargin = 70;

    explicit Control(const gfx::Rect& frame = {});
    ~Control() override;

    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool selected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool highlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    ControlStates state() const;
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
    ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ContentVerticalAlignment alignment);

    // ---- Target-action
    // Adding a target and action again adds the events to the same entry.
    void addTarget(const std::shared_ptr<base::Object>& target, base::Selector action, ControlEvents events);
    // Removes the events from the matching entries (a null target or a null
    // action matches any); entries left without events go.
    void removeTarget(const base::Object* target, base::Selector action, ControlEvents events);
    // The live targets, each once, in the order they were added.
    std::vector<std::shared_ptr<base::Object>> allTargets() const;
    // The actions `target` has for any of `events`; a null target means the responder-chain entries.
    std::vector<base::Selector> actionsForTarget(const base::Object* target, ControlEvents events) const;
    ControlEvents allControlEvents() const;
    // A handler for the events, held until removed; returns its id.
    std::uint64_t addHandler(ControlEvents events, std::function<void(Control&)> handler);
    void removeHandler(std::uint64_t id);

    // Sends the actions of every target and handler registered for any of the events.
    void sendActionsForControlEvents(ControlEvents events);
    // One action to one target (null: up the responder chain); false when nobody took it.
    virtual bool sendAction(base::Selector action, const std::shared_ptr<base::Object>& target);

    // ---- Tracking, for subclasses: return false to stop tracking.
    virtual bool beginTracking(const Touch& touch, const Event& event);
    virtual bool continueTracking(const Touch& touch, const Event& event);
    virtual void endTracking(const Touch* touch, const Event* event);
    virtual void cancelTracking(const Event* event);

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    std::shared_ptr<View> hitTest(gfx::Point point, const Event* event = nullptr) override;
    bool letsSuperviewGestureBegin(const GestureRecognizer& recognizer) const override;

protected:
    // Called after enabled, selected or highlighted changed.
    virtual void stateDidChange() { setNeedsDisplay(); }
    // Whether a point (bounds coordinates) counts as inside while tracking.
    bool isInsideTrackingArea(gfx::Point point) const;

private:
    struct TargetEntry {
        std::weak_ptr<base::Object> target;
        bool hasTarget;  // false: the responder chain
        base::Selector action;
        ControlEvents events;
    };
    struct HandlerEntry {
        std::uint64_t id;
        ControlEvents events;
        std::function<void(Control&)> handler;
    };

    void endTouch(bool cancelled, const Touch* touch, const Event* event);

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    ContentHorizontalAlignment horizontalAlignment_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::Center;
    std::shared_ptr<Touch> trackedTouch_;
    std::vector<TargetEntry> targets_;
    std::vector<HandlerEntry> handlers_;
    std::uint64_t nextHandlerId_ = 1;
};

} // namespace ui
