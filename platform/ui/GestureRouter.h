#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Responder.h"

namespace ui {

class Event;
class GestureRecognizer;
class Touch;
class View;

// A window's share of touch delivery: hands each touch first to the gesture
// recognisers of its view and of the views above it, then to the view itself,
// unless a recogniser cancelled the view's touch or still delays its start.
class GestureRouter {
public:
    void dispatch(const Event& event);
    // A recogniser recognised: the views of these touches get a cancel.
    void cancelViewTouches(const TouchSet& touches);
    // A recogniser changed state: touches it held back may go on to their views.
    void stateChanged(const GestureRecognizer& recognizer);

private:
    struct Record {
        std::shared_ptr<Touch> touch;
        std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
        bool viewCancelled = false;
        bool beganHeld = false;
    };

    Record* find(const Touch& touch);
    void assign(const std::shared_ptr<Touch>& touch);
    void feedRecognizers(const Event& event);
    void deliverToViews(const Event& event);
    // Hands a held touch's start to its view once no recogniser delays it.
    bool releaseIfDecided(Record& record);

    std::vector<Record> records_;
    bool dispatching_ = false;
};

} // namespace ui
