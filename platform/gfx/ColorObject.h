#pragma once

#include <memory>

#include "platform/base/Object.h"
#include "platform/gfx/Color.h"

namespace gfx {

// A colour as an object, for places that hold any object (attribute values,
// archives). Compares by value.
class ColorObject : public base::Object {
public:
    explicit ColorObject(const Color& color) : color_(color) {}
    static std::shared_ptr<ColorObject> make(const Color& color) { return std::make_shared<ColorObject>(color); }

    const Color& color() const { return color_; }

    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    base::ObjectPtr copy() const override;

private:
    Color color_;
};

} // namespace gfx
