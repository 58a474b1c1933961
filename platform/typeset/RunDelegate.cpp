#include "platform/typeset/RunDelegate.h"

namespace typeset {

RunDelegate::RunDelegate(Callbacks callbacks, std::shared_ptr<base::Object> payload)
    : callbacks_(std::move(callbacks)), payload_(std::move(payload)) {}

std::shared_ptr<RunDelegate> RunDelegate::fixed(double ascent, double descent, double width) {
    Callbacks callbacks;
    callbacks.ascent = [ascent](const base::Object*) { return ascent; };
    callbacks.descent = [descent](const base::Object*) { return descent; };
    callbacks.width = [width](const base::Object*) { return width; };
    return make(std::move(callbacks), nullptr);
}

RunDelegate::~RunDelegate() {
    if (callbacks_.dealloc) callbacks_.dealloc(payload_.get());
}

double RunDelegate::ascent() const { return callbacks_.ascent ? callbacks_.ascent(payload_.get()) : 0; }
double RunDelegate::descent() const { return callbacks_.descent ? callbacks_.descent(payload_.get()) : 0; }
double RunDelegate::width() const { return callbacks_.width ? callbacks_.width(payload_.get()) : 0; }

// Shared, never duplicated: a duplicate would release the payload twice.
base::ObjectPtr RunDelegate::copy() const {
    if (auto same = self()) return same;
    return nullptr;
}

bool RubyAnnotation::isEqual(const base::Object& other) const {
    auto o = dynamic_cast<const RubyAnnotation*>(&other);
    if (!o || o->alignment != alignment || o->overhang != overhang || o->sizeFactor != sizeFactor) return false;
    for (int i = 0; i < 4; ++i)
        if (!base::isEqual(texts[i], o->texts[i])) return false;
    return true;
}

} // namespace typeset
