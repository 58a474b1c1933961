#include "platform/ui/AnimationValue.h"

#include <cmath>
#include <numbers>

#include "platform/ui/TransformParts.h"

namespace ui {
namespace {

double lerp(double a, double b, double t) { return a + (b - a) * t; }

Transform3D blend(const Transform3D& a, const Transform3D& b, double t) {
    if (a.isAffine() && b.isAffine()) {
        TransformParts pa = TransformParts::of(a), pb = TransformParts::of(b);
        double turn = pb.rotation - pa.rotation;
        // The short way round, as a turn of more than half a circle looks the same the other way.
        if (turn > std::numbers::pi) turn -= 2 * std::numbers::pi;
        if (turn < -std::numbers::pi) turn += 2 * std::numbers::pi;
        TransformParts r;
        r.scaleX = lerp(pa.scaleX, pb.scaleX, t);
        r.scaleY = lerp(pa.scaleY, pb.scaleY, t);
        r.shear = lerp(pa.shear, pb.shear, t);
        r.rotation = pa.rotation + turn * t;
        r.translateX = lerp(pa.translateX, pb.translateX, t);
        r.translateY = lerp(pa.translateY, pb.translateY, t);
        return r.rebuilt();
    }
    const double* pa = &a.m11;
    const double* pb = &b.m11;
    Transform3D r;
    double* pr = &r.m11;
    for (int i = 0; i < 16; ++i) pr[i] = lerp(pa[i], pb[i], t);
    return r;
}

template <class F>
AnimationValue combine(const AnimationValue& a, const AnimationValue& b, F&& numbers) {
    if (a.index() != b.index()) return {};
    if (auto* x = std::get_if<double>(&a)) return numbers(*x, std::get<double>(b));
    if (auto* p = std::get_if<gfx::Point>(&a)) {
        auto q = std::get<gfx::Point>(b);
        return gfx::Point{numbers(p->x, q.x), numbers(p->y, q.y)};
    }
    if (auto* s = std::get_if<gfx::Size>(&a)) {
        auto q = std::get<gfx::Size>(b);
        return gfx::Size{numbers(s->width, q.width), numbers(s->height, q.height)};
    }
    if (auto* r = std::get_if<gfx::Rect>(&a)) {
        auto q = std::get<gfx::Rect>(b);
        return gfx::Rect{numbers(r->origin.x, q.origin.x), numbers(r->origin.y, q.origin.y),
                         numbers(r->size.width, q.size.width), numbers(r->size.height, q.size.height)};
    }
    if (auto* c = std::get_if<gfx::Color>(&a)) {
        auto q = std::get<gfx::Color>(b);
        return gfx::Color{numbers(c->red, q.red), numbers(c->green, q.green), numbers(c->blue, q.blue),
                          numbers(c->alpha, q.alpha)};
    }
    return {};
}

} // namespace

bool isEmptyValue(const AnimationValue& value) { return std::holds_alternative<std::monostate>(value); }

AnimationValue interpolate(const AnimationValue& a, const AnimationValue& b, double t) {
    if (a.index() != b.index() || std::holds_alternative<std::shared_ptr<gfx::Image>>(a) ||
        std::holds_alternative<std::monostate>(a))
        return t >= 1 ? b : a;
    if (auto* x = std::get_if<Transform3D>(&a)) return blend(*x, std::get<Transform3D>(b), t);
    if (auto* c = std::get_if<gfx::Color>(&a)) {
        // Blend premultiplied, so a fade from clear does not pass through black.
        auto q = std::get<gfx::Color>(b);
        double alpha = lerp(c->alpha, q.alpha, t);
        if (alpha <= 0) return gfx::Color{lerp(c->red, q.red, t), lerp(c->green, q.green, t),
                                          lerp(c->blue, q.blue, t), 0};
        auto channel = [&](double x, double y) { return lerp(x * c->alpha, y * q.alpha, t) / alpha; };
        return gfx::Color{channel(c->red, q.red), channel(c->green, q.green), channel(c->blue, q.blue), alpha};
    }
    return combine(a, b, [t](double x, double y) { return lerp(x, y, t); });
}

AnimationValue addValues(const AnimationValue& a, const AnimationValue& b) {
    if (auto* x = std::get_if<Transform3D>(&a)) {
        if (auto* y = std::get_if<Transform3D>(&b)) return y->concat(*x);
        return {};
    }
    return combine(a, b, [](double x, double y) { return x + y; });
}

AnimationValue subtractValues(const AnimationValue& b, const AnimationValue& a) {
    if (auto* x = std::get_if<Transform3D>(&a)) {
        auto* y = std::get_if<Transform3D>(&b);
        auto inverse = x->inverted();
        if (!y || !inverse) return {};
        return y->concat(*inverse);
    }
    return combine(b, a, [](double x, double y) { return x - y; });
}

double valueDistance(const AnimationValue& a, const AnimationValue& b) {
    AnimationValue d = subtractValues(b, a);
    if (auto* x = std::get_if<double>(&d)) return std::abs(*x);
    if (auto* p = std::get_if<gfx::Point>(&d)) return std::hypot(p->x, p->y);
    if (auto* s = std::get_if<gfx::Size>(&d)) return std::hypot(s->width, s->height);
    if (auto* r = std::get_if<gfx::Rect>(&d))
        return std::hypot(std::hypot(r->origin.x, r->origin.y), std::hypot(r->size.width, r->size.height));
    if (auto* c = std::get_if<gfx::Color>(&d))
        return std::sqrt(c->red * c->red + c->green * c->green + c->blue * c->blue + c->alpha * c->alpha);
    if (auto* t = std::get_if<Transform3D>(&d)) {
        TransformParts p = TransformParts::of(*t);
        return std::hypot(p.translateX, p.translateY) + std::abs(p.rotation) + std::abs(p.scaleX - 1) +
               std::abs(p.scaleY - 1);
    }
    return a.index() == b.index() ? 0 : 1;
}

std::optional<double> numberValue(const AnimationValue& v) {
    if (auto* x = std::get_if<double>(&v)) return *x;
    return std::nullopt;
}
std::optional<gfx::Point> pointValue(const AnimationValue& v) {
    if (auto* x = std::get_if<gfx::Point>(&v)) return *x;
    return std::nullopt;
}
std::optional<gfx::Rect> rectValue(const AnimationValue& v) {
    if (auto* x = std::get_if<gfx::Rect>(&v)) return *x;
    return std::nullopt;
}
std::optional<gfx::Color> colorValue(const AnimationValue& v) {
    if (auto* x = std::get_if<gfx::Color>(&v)) return *x;
    return std::nullopt;
}
std::optional<Transform3D> transformValue(const AnimationValue& v) {
    if (auto* x = std::get_if<Transform3D>(&v)) return *x;
    return std::nullopt;
}

} // namespace ui
