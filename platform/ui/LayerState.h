#pragma once

#include <memory>
#include <string_view>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/Transform3D.h"
#include "platform/ui/AnimationValue.h"

namespace gfx {
class Image;
}

namespace ui {

// The animatable properties of a view's layer: what the model holds and what
// animations move. The presentation of a view is a copy of its model state
// with the running animations applied.
struct LayerState {
    gfx::Point position;                      // where the anchor point sits in the superview
    gfx::Rect bounds;
    gfx::Point anchorPoint{0.5, 0.5};         // unit coordinates of the bounds
    double zPosition = 0;
    Transform3D transform;               // about the anchor point
    Transform3D sublayerTransform;
    double opacity = 1;
    gfx::Color backgroundColor = gfx::Color::clearColor();
    double cornerRadius = 0;
    double borderWidth = 0;
    gfx::Color borderColor = gfx::Color::blackColor();
    gfx::Color shadowColor = gfx::Color::blackColor();
    double shadowOpacity = 0;
    gfx::Size shadowOffset{0, -3};
    double shadowRadius = 3;
    std::shared_ptr<gfx::Image> contents;
    gfx::Rect contentsRect{0, 0, 1, 1};       // unit rectangle of the image to show
    // Shape views.
    double strokeStart = 0;
    double strokeEnd = 1;
    double lineWidth = 1;
    gfx::Color strokeColor = gfx::Color::clearColor();
    gfx::Color fillColor = gfx::Color::blackColor();
    double lineDashPhase = 0;
    // Gradient views.
    gfx::Point startPoint{0.5, 0};
    gfx::Point endPoint{0.5, 1};
    // A transition's progress while one runs (negative: none).
    double transitionProgress = -1;

    // The value under a key path; an empty value for an unknown key path.
    AnimationValue value(std::string_view keyPath) const;
    // Stores a value under a key path; false for an unknown path or a value of the wrong kind.
    bool setValue(std::string_view keyPath, const AnimationValue& value);
    static bool isAnimatableKeyPath(std::string_view keyPath);
};

} // namespace ui
