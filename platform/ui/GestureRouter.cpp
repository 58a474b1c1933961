#include "platform/ui/GestureRouter.h"

#include <algorithm>

#include "platform/ui/Event.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace ui {
namespace {

bool finished(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled; }

void sendToView(View& view, TouchPhase phase, const TouchSet& touches, const Event& event) {
    switch (phase) {
    case TouchPhase::Began: view.touchesBegan(touches, event); break;
    case TouchPhase::Moved: view.touchesMoved(touches, event); break;
    case TouchPhase::Ended: view.touchesEnded(touches, event); break;
    case TouchPhase::Cancelled: view.touchesCancelled(touches, event); break;
    case TouchPhase::Stationary: break;
    }
}

} // namespace

GestureRouter::Record* GestureRouter::find(const Touch& touch) {
    auto found = std::find_if(records_.begin(), records_.end(), [&](const Record& r) { return r.touch.get() == &touch; });
    return found == records_.end() ? nullptr : &*found;
}

void GestureRouter::assign(const std::shared_ptr<Touch>& touch) {
    Record record{touch, {}, false, false};
    for (auto view = touch->view(); view; view = view->superview()) {
        for (const auto& recognizer : view->gestureRecognizers()) {
            if (!recognizer->wantsTouch(*touch)) continue;
            recognizer->trackTouch(touch);
            record.recognizers.push_back(recognizer);
            if (recognizer->delaysTouchesBegan()) record.beganHeld = true;
        }
    }
    records_.push_back(std::move(record));
}

void GestureRouter::dispatch(const Event& event) {
    for (const auto& touch : event.allTouches())
        if (touch->phase() == TouchPhase::Began && !find(*touch)) assign(touch);
    dispatching_ = true;
    feedRecognizers(event);
    dispatching_ = false;
    deliverToViews(event);
    std::erase_if(records_, [](const Record& r) { return finished(r.touch->phase()); });
    GestureRecognizer::settleAll();
}

void GestureRouter::feedRecognizers(const Event& event) {
    // Each recogniser once per phase, with its touches of that phase.
    std::vector<std::shared_ptr<GestureRecognizer>> order;
    for (const auto& touch : event.allTouches()) {
        if (touch->phase() == TouchPhase::Stationary) continue;
        if (Record* record = find(*touch))
            for (const auto& r : record->recognizers)
                if (std::find(order.begin(), order.end(), r) == order.end()) order.push_back(r);
    }
    for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled}) {
        for (const auto& recognizer : order) {
            TouchSet mine;
            for (const auto& touch : event.allTouches())
                if (touch->phase() == phase && recognizer->tracks(*touch)) mine.push_back(touch);
            if (mine.empty()) continue;
            auto state = recognizer->state();
            bool listening = recognizer->enabled() && state != GestureRecognizerState::Failed &&
                             state != GestureRecognizerState::Cancelled && state != GestureRecognizerState::Ended;
            if (listening) {
                switch (phase) {
                case TouchPhase::Began: recognizer->touchesBegan(mine, event); break;
                case TouchPhase::Moved: recognizer->touchesMoved(mine, event); break;
                case TouchPhase::Ended: recognizer->touchesEnded(mine, event); break;
                case TouchPhase::Cancelled: recognizer->touchesCancelled(mine, event); break;
                case TouchPhase::Stationary: break;
                }
            }
            if (finished(phase))
                for (const auto& touch : mine) recognizer->untrackTouch(*touch);
        }
    }
}

bool GestureRouter::releaseIfDecided(Record& record) {
    if (!record.beganHeld) return true;
    for (const auto& r : record.recognizers)
        if (r->delaysTouchesBegan() && r->isUndecided()) return false;
    record.beganHeld = false;
    if (record.viewCancelled) return false;
    if (auto view = record.touch->view()) view->touchesBegan({record.touch}, Event(record.touch->timestamp(), {record.touch}));
    return true;
}

void GestureRouter::deliverToViews(const Event& event) {
    struct Group {
        std::shared_ptr<View> view;
        TouchPhase phase;
        TouchSet touches;
    };
    std::vector<Group> groups;
    for (const auto& touch : event.allTouches()) {
        auto view = touch->view();
        if (!view || touch->phase() == TouchPhase::Stationary) continue;
        if (Record* record = find(*touch)) {
            if (record->viewCancelled) continue;
            if (record->beganHeld) {
                // A touch that ends while still held reaches its view as a quick tap.
                if (finished(touch->phase())) {
                    record->beganHeld = false;
                    if (touch->phase() == TouchPhase::Cancelled) continue;
                    view->touchesBegan({touch}, event);
                } else if (!releaseIfDecided(*record) || touch->phase() == TouchPhase::Began) {
                    continue;
                }
            }
        }
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const Group& g) { return g.view == view && g.phase == touch->phase(); });
        if (group == groups.end())
            groups.push_back({view, touch->phase(), {touch}});
        else
            group->touches.push_back(touch);
    }
    for (const auto& group : groups) sendToView(*group.view, group.phase, group.touches, event);
}

void GestureRouter::cancelViewTouches(const TouchSet& given) {
    TouchSet touches = given;  // a view's cancel handler may change the recogniser's touches
    for (const auto& touch : touches) {
        Record* record = find(*touch);
        if (!record || record->viewCancelled) continue;
        record->viewCancelled = true;
        if (record->beganHeld) continue;  // the view never saw it
        if (auto view = touch->view()) view->touchesCancelled({touch}, Event(touch->timestamp(), {touch}));
    }
}

void GestureRouter::stateChanged(const GestureRecognizer& recognizer) {
    if (dispatching_) return;  // the delivery under way looks again
    // Views may change the records while they take their touches: collect first.
    TouchSet held;
    for (const auto& record : records_) {
        if (!record.beganHeld) continue;
        if (std::any_of(record.recognizers.begin(), record.recognizers.end(),
                        [&](const auto& r) { return r.get() == &recognizer; }))
            held.push_back(record.touch);
    }
    for (const auto& touch : held)
        if (Record* record = find(*touch)) releaseIfDecided(*record);
}

} // namespace ui
