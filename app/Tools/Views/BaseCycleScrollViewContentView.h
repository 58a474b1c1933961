#pragma once
// The base of one page of a cyclic banner: it carries the model object the
// page shows; page views derive from it and read object() to fill themselves.

#include <memory>

#include "platform/base/Object.h"
#include "platform/ui/View.h"

class BaseCycleScrollViewContentView : public ui::View {
public:
    static std::shared_ptr<BaseCycleScrollViewContentView> create(const gfx::Rect& frame = {}) {
        return std::make_shared<BaseCycleScrollViewContentView>(frame);
    }
    explicit BaseCycleScrollViewContentView(const gfx::Rect& frame = {}) : ui::View(frame) {}

    const base::ObjectPtr& object() const { return object_; }
    virtual void setObject(base::ObjectPtr object) { object_ = std::move(object); }

private:
    base::ObjectPtr object_;
};
