#include "platform/ui/LayerState.h"

#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/gfx/Image.h"
#include "platform/ui/TransformParts.h"

namespace ui {
namespace {

struct KeyPathAccess {
    std::function<AnimationValue(const LayerState&)> get;
    std::function<bool(LayerState&, const AnimationValue&)> set;
};

template <class T, class Get, class Set>
KeyPathAccess typed(Get get, Set set) {
    return {[get](const LayerState& s) -> AnimationValue { return get(s); },
            [set](LayerState& s, const AnimationValue& v) {
                auto* x = std::get_if<T>(&v);
                if (!x) return false;
                set(s, *x);
                return true;
            }};
}

#define QV_MEMBER(Type, member) \
    typed<Type>([](const LayerState& s) { return s.member; }, [](LayerState& s, const Type& v) { s.member = v; })

// A component of the transform: read from its parts, written back into them
// (or put in front of the transform when it has depth).
KeyPathAccess transformPart(double TransformParts::*part, double TransformParts::*twin = nullptr) {
    return typed<double>(
        [part, twin](const LayerState& s) {
            TransformParts parts = TransformParts::of(s.transform);
            return twin ? (parts.*part + parts.*twin) / 2 : parts.*part;
        },
        [part, twin](LayerState& s, double v) {
            TransformParts parts = TransformParts::of(s.transform);
            parts.*part = v;
            if (twin) parts.*twin = v;
            s.transform = parts.rebuilt(s.transform);
        });
}

// Turning about x or y: the turn comes before the rest of the transform, so a
// perspective set on the model stays in force.
KeyPathAccess turnAbout(double x, double y) {
    return typed<double>([](const LayerState&) { return 0.0; },
                         [x, y](LayerState& s, double v) {
                             s.transform = Transform3D::rotation(v, x, y, 0).concat(s.transform);
                         });
}

// The length of the transform's z row: how much it stretches depth.
double layerZScale(const Transform3D& t) { return std::sqrt(t.m31 * t.m31 + t.m32 * t.m32 + t.m33 * t.m33); }

const std::unordered_map<std::string_view, KeyPathAccess>& table() {
    static const std::unordered_map<std::string_view, KeyPathAccess> paths = {
        {"position", QV_MEMBER(gfx::Point, position)},
        {"position.x", QV_MEMBER(double, position.x)},
        {"position.y", QV_MEMBER(double, position.y)},
        {"bounds", QV_MEMBER(gfx::Rect, bounds)},
        {"bounds.origin", QV_MEMBER(gfx::Point, bounds.origin)},
        {"bounds.size", QV_MEMBER(gfx::Size, bounds.size)},
        {"bounds.size.width", QV_MEMBER(double, bounds.size.width)},
        {"bounds.size.height", QV_MEMBER(double, bounds.size.height)},
        {"anchorPoint", QV_MEMBER(gfx::Point, anchorPoint)},
        {"zPosition", QV_MEMBER(double, zPosition)},
        {"transform", QV_MEMBER(Transform3D, transform)},
        {"sublayerTransform", QV_MEMBER(Transform3D, sublayerTransform)},
        {"transform.rotation", transformPart(&TransformParts::rotation)},
        {"transform.rotation.z", transformPart(&TransformParts::rotation)},
        {"transform.rotation.x", turnAbout(1, 0)},
        {"transform.rotation.y", turnAbout(0, 1)},
        {"transform.scale", transformPart(&TransformParts::scaleX, &TransformParts::scaleY)},
        {"transform.scale.x", transformPart(&TransformParts::scaleX)},
        {"transform.scale.y", transformPart(&TransformParts::scaleY)},
        {"transform.scale.z",
         typed<double>([](const LayerState& s) { return layerZScale(s.transform); },
                       [](LayerState& s, double v) {
                           double current = layerZScale(s.transform);
                           if (current == 0) {
                               s.transform.m33 = v;
                               return;
                           }
                           s.transform.m31 *= v / current;
                           s.transform.m32 *= v / current;
                           s.transform.m33 *= v / current;
                       })},
        {"transform.translation.z", QV_MEMBER(double, transform.m43)},
        {"transform.translation.x", transformPart(&TransformParts::translateX)},
        {"transform.translation.y", transformPart(&TransformParts::translateY)},
        {"transform.translation",
         typed<gfx::Size>([](const LayerState& s) { return gfx::Size{s.transform.m41, s.transform.m42}; },
                          [](LayerState& s, gfx::Size v) {
                              s.transform.m41 = v.width;
                              s.transform.m42 = v.height;
                          })},
        {"opacity", QV_MEMBER(double, opacity)},
        {"backgroundColor", QV_MEMBER(gfx::Color, backgroundColor)},
        {"cornerRadius", QV_MEMBER(double, cornerRadius)},
        {"borderWidth", QV_MEMBER(double, borderWidth)},
        {"borderColor", QV_MEMBER(gfx::Color, borderColor)},
        {"shadowColor", QV_MEMBER(gfx::Color, shadowColor)},
        {"shadowOpacity", QV_MEMBER(double, shadowOpacity)},
        {"shadowOffset", QV_MEMBER(gfx::Size, shadowOffset)},
        {"shadowRadius", QV_MEMBER(double, shadowRadius)},
        {"contents", QV_MEMBER(std::shared_ptr<gfx::Image>, contents)},
        {"contentsRect", QV_MEMBER(gfx::Rect, contentsRect)},
        {"strokeStart", QV_MEMBER(double, strokeStart)},
        {"strokeEnd", QV_MEMBER(double, strokeEnd)},
        {"lineWidth", QV_MEMBER(double, lineWidth)},
        {"strokeColor", QV_MEMBER(gfx::Color, strokeColor)},
        {"fillColor", QV_MEMBER(gfx::Color, fillColor)},
        {"lineDashPhase", QV_MEMBER(double, lineDashPhase)},
        {"startPoint", QV_MEMBER(gfx::Point, startPoint)},
        {"endPoint", QV_MEMBER(gfx::Point, endPoint)},
    };
    return paths;
}

#undef QV_MEMBER

} // namespace

AnimationValue LayerState::value(std::string_view keyPath) const {
    auto found = table().find(keyPath);
    return found == table().end() ? AnimationValue{} : found->second.get(*this);
}

bool LayerState::setValue(std::string_view keyPath, const AnimationValue& value) {
    auto found = table().find(keyPath);
    if (found == table().end()) return false;
    // Whole numbers for the number kinds come as doubles; anything else must match.
    return found->second.set(*this, value);
}

bool LayerState::isAnimatableKeyPath(std::string_view keyPath) { return table().contains(keyPath); }

} // namespace ui
