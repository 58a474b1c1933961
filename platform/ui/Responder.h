#pragma once

#include <memory>
#include <vector>

#include "platform/base/Object.h"

namespace ui {

class Event;
class Touch;
using TouchSet = std::vector<std::shared_ptr<Touch>>;

// Something that can handle touches. What a responder does not handle goes on
// to the next one (a view's superview, up to the window).
class Responder : public base::Object {
public:
    ~Responder() override;

    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    // The defaults pass the touches on to nextResponder().
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);
};

} // namespace ui
