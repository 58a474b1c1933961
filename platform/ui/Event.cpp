#include "platform/ui/Event.h"

#include "platform/ui/Touch.h"

namespace ui {

Event::Event(base::TimePoint timestamp, TouchSet touches) : timestamp_(timestamp), touches_(std::move(touches)) {}

TouchSet Event::touchesForView(const View* view) const {
    TouchSet matching;
    for (const auto& touch : touches_)
        if (touch->view().get() == view) matching.push_back(touch);
    return matching;
}

} // namespace ui
