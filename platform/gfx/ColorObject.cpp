#include "platform/gfx/ColorObject.h"

#include <functional>

namespace gfx {

bool ColorObject::isEqual(const base::Object& other) const {
    auto color = dynamic_cast<const ColorObject*>(&other);
    return color && color->color_ == color_;
}

std::size_t ColorObject::hash() const {
    std::hash<double> h;
    return h(color_.red) ^ (h(color_.green) << 1) ^ (h(color_.blue) << 2) ^ (h(color_.alpha) << 3);
}

std::string ColorObject::description() const { return "<Color " + color_.hexString() + ">"; }

// Immutable: a copy is the object itself.
base::ObjectPtr ColorObject::copy() const {
    if (auto same = self()) return same;
    return make(color_);
}

} // namespace gfx
