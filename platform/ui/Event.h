#pragma once

#include "platform/base/TimePoint.h"
#include "platform/ui/Responder.h"

namespace ui {

class View;

// The touches of one moment, as delivered to responders.
class Event {
public:
    Event(base::TimePoint timestamp, TouchSet touches);

    base::TimePoint timestamp() const { return timestamp_; }
    const TouchSet& allTouches() const { return touches_; }
    // The touches that began in `view`.
    TouchSet touchesForView(const View* view) const;

private:
    base::TimePoint timestamp_;
    TouchSet touches_;
};

} // namespace ui
