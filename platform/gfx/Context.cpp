#include "platform/gfx/Context.h"

#include <algorithm>
#include <cairo.h>
#include <numbers>

#include "platform/gfx/Bitmap.h"

namespace gfx {

Context::Context(Bitmap& target) {
    cairo_surface_t* surface = target.cairoSurface();
    if (!surface) {
        // Draw into nothing rather than crash: an empty bitmap has no surface.
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
        cairo_ = cairo_create(surface);
        cairo_surface_destroy(surface);
        return;
    }
    cairo_ = cairo_create(surface);
}

Context::Context(cairo_t* cairo) : cairo_(cairo_reference(cairo)) {}

Context::~Context() {
    cairo_surface_flush(cairo_get_target(cairo_));
    cairo_destroy(cairo_);
}

void Context::save() { cairo_save(cairo_); }
void Context::restore() { cairo_restore(cairo_); }

void Context::translate(double dx, double dy) { cairo_translate(cairo_, dx, dy); }
void Context::scale(double sx, double sy) { cairo_scale(cairo_, sx, sy); }
void Context::rotate(double radians) { cairo_rotate(cairo_, radians); }

void Context::concat(const AffineTransform& t) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cairo_, &matrix);
}

AffineTransform Context::transform() const {
    cairo_matrix_t m;
    cairo_get_matrix(cairo_, &m);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void Context::clipToRect(const Rect& rect) {
    Rect r = rect.standardized();
    cairo_rectangle(cairo_, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_clip(cairo_);
}

void Context::clipToRoundedRect(const Rect& rect, double radius) {
    roundedRectPath(rect, radius);
    cairo_clip(cairo_);
}

Rect Context::clipBounds() const {
    double x1, y1, x2, y2;
    cairo_clip_extents(cairo_, &x1, &y1, &x2, &y2);
    return {x1, y1, x2 - x1, y2 - y1};
}

void Context::setFillColor(const Color& color) { fillColor_ = color; }
void Context::setStrokeColor(const Color& color) { strokeColor_ = color; }
void Context::setLineWidth(double width) { cairo_set_line_width(cairo_, width); }

void Context::useColor(const Color& color) {
    cairo_set_source_rgba(cairo_, color.red, color.green, color.blue, color.alpha);
}

void Context::fillRect(const Rect& rect) {
    Rect r = rect.standardized();
    useColor(fillColor_);
    cairo_rectangle(cairo_, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_fill(cairo_);
}

void Context::fillRoundedRect(const Rect& rect, double radius) {
    useColor(fillColor_);
    roundedRectPath(rect, radius);
    cairo_fill(cairo_);
}

void Context::strokeRect(const Rect& rect) {
    Rect r = rect.standardized();
    useColor(strokeColor_);
    cairo_rectangle(cairo_, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_stroke(cairo_);
}

void Context::strokeRoundedRect(const Rect& rect, double radius) {
    useColor(strokeColor_);
    roundedRectPath(rect, radius);
    cairo_stroke(cairo_);
}

void Context::clear(const Color& color) {
    cairo_save(cairo_);
    cairo_set_operator(cairo_, CAIRO_OPERATOR_SOURCE);
    useColor(color);
    cairo_paint(cairo_);
    cairo_restore(cairo_);
}

void Context::roundedRectPath(const Rect& rect, double radius) {
    Rect r = rect.standardized();
    radius = std::clamp(radius, 0.0, std::min(r.size.width, r.size.height) / 2);
    cairo_new_sub_path(cairo_);
    if (radius <= 0) {
        cairo_rectangle(cairo_, r.origin.x, r.origin.y, r.size.width, r.size.height);
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    cairo_arc(cairo_, r.maxX() - radius, r.minY() + radius, radius, -quarter, 0);
    cairo_arc(cairo_, r.maxX() - radius, r.maxY() - radius, radius, 0, quarter);
    cairo_arc(cairo_, r.minX() + radius, r.maxY() - radius, radius, quarter, 2 * quarter);
    cairo_arc(cairo_, r.minX() + radius, r.minY() + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(cairo_);
}

void Context::drawBitmap(const Bitmap& bitmap, const Rect& destination, double alpha) {
    if (bitmap.isEmpty() || destination.isEmpty()) return;
    Rect r = destination.standardized();
    cairo_save(cairo_);
    cairo_translate(cairo_, r.origin.x, r.origin.y);
    cairo_scale(cairo_, r.size.width / bitmap.width(), r.size.height / bitmap.height());
    cairo_set_source_surface(cairo_, bitmap.cairoSurface(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cairo_), CAIRO_EXTEND_PAD);
    cairo_rectangle(cairo_, 0, 0, bitmap.width(), bitmap.height());
    cairo_clip(cairo_);
    cairo_paint_with_alpha(cairo_, alpha);
    cairo_restore(cairo_);
}

void Context::beginTransparencyLayer() { cairo_push_group(cairo_); }

void Context::endTransparencyLayer(double alpha) {
    cairo_pop_group_to_source(cairo_);
    cairo_paint_with_alpha(cairo_, alpha);
}

} // namespace gfx
