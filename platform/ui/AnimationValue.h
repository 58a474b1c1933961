#pragma once

#include <memory>
#include <optional>
#include <variant>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/Transform3D.h"

namespace gfx {
class Image;
}

namespace ui {

// A value an animation moves a property through: a number, point, size,
// rectangle, colour, 3-D transform or (changing at once, never blended) an image.
using AnimationValue = std::variant<std::monostate, double, gfx::Point, gfx::Size, gfx::Rect, gfx::Color,
                                    Transform3D, std::shared_ptr<gfx::Image>>;

bool isEmptyValue(const AnimationValue& value);

// a + (b − a)·t, component by component; transforms blend their decomposed
// translation, rotation and scale. Values of different kinds (or images) jump at t = 1.
AnimationValue interpolate(const AnimationValue& a, const AnimationValue& b, double t);
// a + b and b − a, for "by" values, additive and cumulative animations.
AnimationValue addValues(const AnimationValue& a, const AnimationValue& b);
AnimationValue subtractValues(const AnimationValue& b, const AnimationValue& a);
// How far apart two values are, for paced keyframes.
double valueDistance(const AnimationValue& a, const AnimationValue& b);

// Typed reading; nothing when the value holds another kind.
std::optional<double> numberValue(const AnimationValue& value);
std::optional<gfx::Point> pointValue(const AnimationValue& value);
std::optional<gfx::Rect> rectValue(const AnimationValue& value);
std::optional<gfx::Color> colorValue(const AnimationValue& value);
std::optional<Transform3D> transformValue(const AnimationValue& value);

} // namespace ui
