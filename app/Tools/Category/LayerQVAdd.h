#pragma once

// The layer side of the view vocabulary: frame accessors whose centre is
// taken from the frame (not the position), the transform by key path, the
// perspective entry, snapshots, shadows and a fade transition under a key.

#include <cstdint>
#include <memory>
#include <string_view>
#include <optional>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

namespace gfx {
class Image;
}
namespace ui {
class View;
}

class LayerQVAdd {
public:
    static double centerX(const ui::View& layer);
    static void setCenterX(ui::View& layer, double x);
    static double centerY(const ui::View& layer);
    static void setCenterY(ui::View& layer, double y);
    static gfx::Point center(const ui::View& layer);
    static void setCenter(ui::View& layer, gfx::Point center);
    static gfx::Size frameSize(const ui::View& layer);
    static void setFrameSize(ui::View& layer, gfx::Size size);

    // Read and written by key path as doubles.
    static double transformValue(const ui::View& layer, std::string_view keyPath);
    static void setTransformValue(ui::View& layer, std::string_view keyPath, double value);
    static double transformRotation(const ui::View& l) { return transformValue(l, "transform.rotation"); }
    static void setTransformRotation(ui::View& l, double v) { setTransformValue(l, "transform.rotation", v); }
    static double transformRotationX(const ui::View& l) { return transformValue(l, "transform.rotation.x"); }
    static void setTransformRotationX(ui::View& l, double v) { setTransformValue(l, "transform.rotation.x", v); }
    static double transformRotationY(const ui::View& l) { return transformValue(l, "transform.rotation.y"); }
    static void setTransformRotationY(ui::View& l, double v) { setTransformValue(l, "transform.rotation.y", v); }
    static double transformRotationZ(const ui::View& l) { return transformValue(l, "transform.rotation.z"); }
    static void setTransformRotationZ(ui::View& l, double v) { setTransformValue(l, "transform.rotation.z", v); }
    static double transformScaleX(const ui::View& l) { return transformValue(l, "transform.scale.x"); }
    static void setTransformScaleX(ui::View& l, double v) { setTransformValue(l, "transform.scale.x", v); }
    static double transformScaleY(const ui::View& l) { return transformValue(l, "transform.scale.y"); }
    static void setTransformScaleY(ui::View& l, double v) { setTransformValue(l, "transform.scale.y", v); }
    static double transformScaleZ(const ui::View& l) { return transformValue(l, "transform.scale.z"); }
    static void setTransformScaleZ(ui::View& l, double v) { setTransformValue(l, "transform.scale.z", v); }
    static double transformScale(const ui::View& l) { return transformValue(l, "transform.scale"); }
    static void setTransformScale(ui::View& l, double v) { setTransformValue(l, "transform.scale", v); }
    static double transformTranslationX(const ui::View& l) { return transformValue(l, "transform.translation.x"); }
    static void setTransformTranslationX(ui::View& l, double v) { setTransformValue(l, "transform.translation.x", v); }
    static double transformTranslationY(const ui::View& l) { return transformValue(l, "transform.translation.y"); }
    static void setTransformTranslationY(ui::View& l, double v) { setTransformValue(l, "transform.translation.y", v); }
    static double transformTranslationZ(const ui::View& l) { return transformValue(l, "transform.translation.z"); }
    static void setTransformTranslationZ(ui::View& l, double v) { setTransformValue(l, "transform.translation.z", v); }
    // The m34 entry (perspective), read and written directly.
    static double transformDepth(const ui::View& layer);
    static void setTransformDepth(ui::View& layer, double depth);

    // Image of the bounds, opaque as the layer, at the screen's scale.
    static std::shared_ptr<gfx::Image> snapshotImage(ui::View& layer);
    static std::optional<std::vector<std::uint8_t>> snapshotPDF(ui::View& layer);
    static void setLayerShadow(ui::View& layer, const gfx::Color& color, gfx::Size offset, double radius);
    static void removeAllSublayers(ui::View& layer);
    // curve: 0 ease-in-ease-out, 1 ease-in, 2 ease-out, else linear. Nothing for a duration of 0 or less.
    static void addFadeAnimationWithDuration(ui::View& layer, double duration, int curve);
    static void removePreviousFadeAnimation(ui::View& layer);
    static constexpr const char* kFadeAnimationKey = "qvadd.fade";
};
