#include "platform/gfx/Context.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <numbers>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/CairoSupport.h"
#include "platform/gfx/Filters.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/PlusDarker.h"

namespace gfx {

// An open mask: drawing goes into a group, which is painted through the mask
// (kept in device pixels) when the state that made it is restored.
struct Context::Mask {
    cairo_surface_t* surface = nullptr;
    double x = 0, y = 0;
    ~Mask() {
        if (surface) cairo_surface_destroy(surface);
    }
};

namespace {

// The clip's bounding box in device pixels, whole numbers.
Rect deviceClipExtents(cairo_t* cr) {
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    double xs[4] = {x1, x2, x1, x2}, ys[4] = {y1, y1, y2, y2};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        minX = std::min(minX, xs[i]), maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]), maxY = std::max(maxY, ys[i]);
    }
    if (!(maxX > minX && maxY > minY)) return Rect::zero();
    return Rect(std::floor(minX), std::floor(minY), std::ceil(maxX) - std::floor(minX),
                std::ceil(maxY) - std::floor(minY));
}

// A surface whose pixel (0, 0) is device pixel `origin` of `cr`, with a
// context that draws into it through the same transform and stroke settings.
cairo_t* createOffscreen(cairo_t* cr, cairo_surface_t* surface, Point origin) {
    cairo_t* offscreen = cairo_create(surface);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    matrix.x0 -= origin.x;
    matrix.y0 -= origin.y;
    cairo_set_matrix(offscreen, &matrix);
    cairo_set_line_width(offscreen, cairo_get_line_width(cr));
    cairo_set_line_cap(offscreen, cairo_get_line_cap(cr));
    cairo_set_line_join(offscreen, cairo_get_line_join(cr));
    cairo_set_miter_limit(offscreen, cairo_get_miter_limit(cr));
    cairo_set_fill_rule(offscreen, cairo_get_fill_rule(cr));
    cairo_set_antialias(offscreen, cairo_get_antialias(cr));
    int dashes = cairo_get_dash_count(cr);
    if (dashes > 0) {
        std::vector<double> dash(static_cast<std::size_t>(dashes));
        double offset = 0;
        cairo_get_dash(cr, dash.data(), &offset);
        cairo_set_dash(offscreen, dash.data(), dashes, offset);
    }
    return offscreen;
}

void addPattern(cairo_pattern_t* pattern, const Gradient& gradient) {
    for (const Gradient::Stop& stop : gradient.stops)
        cairo_pattern_add_color_stop_rgba(pattern, std::clamp(stop.location, 0.0, 1.0), stop.color.red,
                                          stop.color.green, stop.color.blue, stop.color.alpha);
}

} // namespace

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
    // Close what callers left open so the target gets everything drawn.
    while (!state_.empty()) {
        State& state = state_.back();
        finishMasks(state);
        for (; state.layers > 0; --state.layers) {
            cairo_pop_group_to_source(cairo_);
            cairo_paint(cairo_);
        }
        state_.pop_back();
    }
    cairo_surface_flush(cairo_get_target(cairo_));
    cairo_destroy(cairo_);
}

void Context::save() {
    cairo_save(cairo_);
    State copy = state_.back();
    copy.masks.clear();
    copy.layers = 0;
    state_.push_back(std::move(copy));
}

void Context::restore() {
    if (state_.size() <= 1) return;  // unbalanced: keep the base state
    finishMasks(state_.back());
    state_.pop_back();
    cairo_restore(cairo_);
}

void Context::finishMasks(State& state) {
    for (auto it = state.masks.rbegin(); it != state.masks.rend(); ++it) {
        cairo_pop_group_to_source(cairo_);
        cairo_save(cairo_);
        cairo_identity_matrix(cairo_);
        cairo_mask_surface(cairo_, (*it)->surface, (*it)->x, (*it)->y);
        cairo_restore(cairo_);
    }
    state.masks.clear();
}

void Context::translate(double dx, double dy) { cairo_translate(cairo_, dx, dy); }
void Context::scale(double sx, double sy) { cairo_scale(cairo_, sx, sy); }
void Context::rotate(double radians) { cairo_rotate(cairo_, radians); }

void Context::concat(const AffineTransform& t) {
    cairo_matrix_t matrix = cairoMatrix(t);
    cairo_transform(cairo_, &matrix);
}

AffineTransform Context::transform() const {
    cairo_matrix_t m;
    cairo_get_matrix(cairo_, &m);
    return affineTransform(m);
}

void Context::clipToRect(const Rect& rect) {
    Rect r = rect.standardized();
    cairo_new_path(cairo_);
    cairo_rectangle(cairo_, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_clip(cairo_);
}

void Context::clipToRoundedRect(const Rect& rect, double radius) {
    roundedRectPath(rect, radius);
    cairo_clip(cairo_);
}

void Context::clipToPath(const Path& path) {
    path.addToCairo(cairo_);
    cairo_fill_rule_t previous = cairo_get_fill_rule(cairo_);
    cairo_set_fill_rule(cairo_, path.usesEvenOddFillRule ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cairo_);
    cairo_set_fill_rule(cairo_, previous);
}

void Context::clipToMask(const Image& mask, const Rect& rect) {
    Rect device = deviceClipExtents(cairo_);
    auto entry = std::make_shared<Mask>();
    entry->x = device.minX();
    entry->y = device.minY();
    entry->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, int(device.width())),
                                                std::max(1, int(device.height())));
    cairo_t* offscreen = createOffscreen(cairo_, entry->surface, device.origin);
    mask.drawInCairo(offscreen, rect, interpolationQuality());
    cairo_destroy(offscreen);
    cairo_surface_flush(entry->surface);
    cairo_push_group(cairo_);
    state_.back().masks.push_back(std::move(entry));
}

Rect Context::clipBounds() const {
    double x1, y1, x2, y2;
    cairo_clip_extents(cairo_, &x1, &y1, &x2, &y2);
    return {x1, y1, x2 - x1, y2 - y1};
}

void Context::setFillColor(const Color& color) { state_.back().fillColor = color; }
void Context::setStrokeColor(const Color& color) { state_.back().strokeColor = color; }
void Context::setLineWidth(double width) { cairo_set_line_width(cairo_, width); }
double Context::lineWidth() const { return cairo_get_line_width(cairo_); }

void Context::setLineJoin(LineJoin join) {
    state_.back().lineJoin = join;
    cairo_set_line_join(cairo_, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                                : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                          : CAIRO_LINE_JOIN_MITER);
}

void Context::setBlendMode(BlendMode mode) { state_.back().blendMode = mode; }

void Context::setShadow(Size offset, double blur, const Color& color) {
    if (color.alpha <= 0) return clearShadow();
    double dx = offset.width, dy = offset.height;
    cairo_user_to_device_distance(cairo_, &dx, &dy);
    cairo_matrix_t m;
    cairo_get_matrix(cairo_, &m);
    double scale = std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
    state_.back().shadow = Shadow{{dx, dy}, std::max(0.0, blur) * scale, color};
}

void Context::setShadowInBaseSpace(Size offset, double blur, const Color& color) {
    if (color.alpha <= 0) return clearShadow();
    state_.back().shadow =
        Shadow{{offset.width * baseScale_, offset.height * baseScale_}, std::max(0.0, blur) * baseScale_, color};
}

void Context::clearShadow() { state_.back().shadow.reset(); }

void Context::useColor(const Color& color) {
    cairo_set_source_rgba(cairo_, color.red, color.green, color.blue, color.alpha);
}

void Context::drawShadow(const Shadow& shadow, const std::function<void(cairo_t*)>& draw) {
    // The shadow shows inside the clip; it comes from the drawing `offset` away.
    const double spread = std::ceil(shadow.blur * 1.5) + 1;
    Rect clip = deviceClipExtents(cairo_);
    if (clip.isEmpty()) return;
    Rect source = clip.offsetBy(-shadow.offset.width, -shadow.offset.height).insetBy(-spread, -spread).integral();
    int width = int(source.width()), height = int(source.height());
    if (width <= 0 || height <= 0) return;
    cairo_surface_t* alpha = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* offscreen = createOffscreen(cairo_, alpha, source.origin);
    draw(offscreen);
    cairo_destroy(offscreen);
    cairo_surface_flush(alpha);
    if (shadow.blur > 0) {
        // Three box passes approach a Gaussian whose deviation is half the blur.
        double sigma = shadow.blur / 2;
        int box = std::max(1, int(std::lround(std::sqrt(12 * sigma * sigma / 3 + 1))));
        boxBlurInPlace(cairo_image_surface_get_data(alpha), width, height, cairo_image_surface_get_stride(alpha), 1,
                       box | 1, 3);
        cairo_surface_mark_dirty(alpha);
    }
    cairo_save(cairo_);
    cairo_identity_matrix(cairo_);
    useColor(shadow.color);
    cairo_mask_surface(cairo_, alpha, source.minX() + shadow.offset.width, source.minY() + shadow.offset.height);
    cairo_restore(cairo_);
    cairo_surface_destroy(alpha);
}

bool Context::drawPlusDarker(const std::function<void(cairo_t*)>& draw) {
    const State& state = state_.back();
    cairo_surface_t* target = cairo_get_group_target(cairo_);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return false;
    Rect area = deviceClipExtents(cairo_);
    if (area.isEmpty()) return true;
    if (state.shadow) {
        // The shadow goes down normally, beneath the blended drawing.
        cairo_save(cairo_);
        drawShadow(*state.shadow, draw);
        cairo_restore(cairo_);
    }
    const int width = int(area.width()), height = int(area.height());
    // The source alone, drawn normally, in device pixels over the clip's box.
    cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(source);
        return false;
    }
    cairo_t* offscreen = createOffscreen(cairo_, source, area.origin);
    draw(offscreen);
    cairo_destroy(offscreen);
    invertPremultipliedLight(source, 0, 0, width, height);

    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    const int x = int(area.minX() + offsetX), y = int(area.minY() + offsetY);
    cairo_surface_flush(target);
    invertPremultipliedLight(target, x, y, width, height);
    cairo_save(cairo_);
    cairo_identity_matrix(cairo_);
    cairo_set_operator(cairo_, CAIRO_OPERATOR_ADD);
    cairo_set_source_surface(cairo_, source, area.minX(), area.minY());
    cairo_paint_with_alpha(cairo_, std::clamp(state.alpha, 0.0, 1.0));
    cairo_restore(cairo_);
    cairo_surface_flush(target);
    invertPremultipliedLight(target, x, y, width, height);
    cairo_surface_destroy(source);
    return true;
}

void Context::drawWithEffects(const std::function<void(cairo_t*)>& draw) {
    mayHavePainted_ = true;
    const State& state = state_.back();
    if (state.blendMode == BlendMode::PlusDarker && drawPlusDarker(draw)) return;
    cairo_save(cairo_);
    cairo_set_operator(cairo_, cairoOperator(state.blendMode));
    // A shadow goes beneath the drawing and the two compose as one with the
    // blend mode (an unbounded operator would otherwise wipe the shadow).
    bool fade = state.alpha < 1 || (state.shadow && state.blendMode != BlendMode::Normal);
    if (fade) {
        cairo_push_group(cairo_);
        cairo_set_operator(cairo_, CAIRO_OPERATOR_OVER);
    }
    if (state.shadow) drawShadow(*state.shadow, draw);
    draw(cairo_);
    if (fade) {
        cairo_pop_group_to_source(cairo_);
        cairo_paint_with_alpha(cairo_, std::max(0.0, state.alpha));
    }
    cairo_restore(cairo_);
}

void Context::fillPath(const Path& path) {
    Color color = state_.back().fillColor;
    drawWithEffects([&](cairo_t* cr) {
        path.addToCairo(cr);
        cairo_set_fill_rule(cr, path.usesEvenOddFillRule ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
        cairo_fill(cr);
    });
}

void Context::strokePath(const Path& path) {
    Color color = state_.back().strokeColor;
    drawWithEffects([&](cairo_t* cr) {
        cairo_save(cr);
        path.addToCairo(cr);
        path.applyStyleToCairo(cr);
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
        cairo_stroke(cr);
        cairo_restore(cr);
    });
}

void Context::fillEllipse(const Rect& rect) { fillPath(Path::withOvalInRect(rect)); }

void Context::strokeEllipse(const Rect& rect) {
    Color color = state_.back().strokeColor;
    Path path = Path::withOvalInRect(rect);
    drawWithEffects([&](cairo_t* cr) {
        path.addToCairo(cr);
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
        cairo_stroke(cr);
    });
}

void Context::strokeLine(Point from, Point to) {
    Color color = state_.back().strokeColor;
    drawWithEffects([&](cairo_t* cr) {
        cairo_new_path(cr);
        cairo_move_to(cr, from.x, from.y);
        cairo_line_to(cr, to.x, to.y);
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
        cairo_stroke(cr);
    });
}

void Context::fillRect(const Rect& rect) {
    Rect r = rect.standardized();
    Color color = state_.back().fillColor;
    drawWithEffects([&](cairo_t* cr) {
        cairo_new_path(cr);
        cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
        cairo_fill(cr);
    });
}

void Context::fillRoundedRect(const Rect& rect, double radius) {
    fillPath(Path::withRoundedRect(rect, radius));
}

void Context::strokeRect(const Rect& rect) {
    Rect r = rect.standardized();
    Color color = state_.back().strokeColor;
    drawWithEffects([&](cairo_t* cr) {
        cairo_new_path(cr);
        cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
        cairo_stroke(cr);
    });
}

void Context::strokeRoundedRect(const Rect& rect, double radius) {
    Color color = state_.back().strokeColor;
    drawWithEffects([&](cairo_t* cr) {
        cairo_new_path(cr);
        Path::withRoundedRect(rect, radius).addToCairo(cr);
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
        cairo_stroke(cr);
    });
}

void Context::clear(const Color& color) {
    mayHavePainted_ = true;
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
    cairo_filter_t filter = cairoFilter(interpolationQuality());
    drawWithEffects([&](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, r.origin.x, r.origin.y);
        cairo_scale(cr, r.size.width / bitmap.width(), r.size.height / bitmap.height());
        cairo_set_source_surface(cr, bitmap.cairoSurface(), 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(cr), filter);
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, bitmap.width(), bitmap.height());
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    });
}

void Context::drawImage(const Image& image, const Rect& destination) {
    InterpolationQuality quality = interpolationQuality();
    drawWithEffects([&](cairo_t* cr) { image.drawInCairo(cr, destination, quality); });
}

void Context::drawLinearGradient(const Gradient& gradient, Point start, Point end, GradientDrawingOptions options) {
    if (gradient.stops.empty()) return;
    bool before = hasOption(options, GradientDrawingOptions::DrawsBeforeStartLocation);
    bool after = hasOption(options, GradientDrawingOptions::DrawsAfterEndLocation);
    drawWithEffects([&](cairo_t* cr) {
        cairo_save(cr);
        cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
        addPattern(pattern, gradient);
        cairo_pattern_set_extend(pattern, before || after ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
        if (before != after) {
            // Only one side extends: clip off the other with a half-plane
            // bounded by the perpendicular through that end.
            double dx = end.x - start.x, dy = end.y - start.y;
            double length = std::hypot(dx, dy);
            if (length > 0) {
                double far = 1e6;
                double ux = dx / length, uy = dy / length;
                Point edge = before ? end : start;
                double sign = before ? -1 : 1;  // keep the side toward the extended end
                cairo_new_path(cr);
                cairo_move_to(cr, edge.x - uy * far, edge.y + ux * far);
                cairo_line_to(cr, edge.x + uy * far, edge.y - ux * far);
                cairo_line_to(cr, edge.x + uy * far + sign * ux * far, edge.y - ux * far + sign * uy * far);
                cairo_line_to(cr, edge.x - uy * far + sign * ux * far, edge.y + ux * far + sign * uy * far);
                cairo_close_path(cr);
                cairo_clip(cr);
            }
        }
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
        cairo_pattern_destroy(pattern);
        cairo_restore(cr);
    });
}

void Context::drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius, Point endCenter,
                                 double endRadius, GradientDrawingOptions options) {
    if (gradient.stops.empty()) return;
    drawWithEffects([&](cairo_t* cr) {
        cairo_pattern_t* pattern =
            cairo_pattern_create_radial(startCenter.x, startCenter.y, std::max(0.0, startRadius), endCenter.x,
                                        endCenter.y, std::max(0.0, endRadius));
        addPattern(pattern, gradient);
        cairo_pattern_set_extend(pattern,
                                 options == GradientDrawingOptions::None ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_PAD);
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
        cairo_pattern_destroy(pattern);
    });
}

void Context::beginTransparencyLayer() {
    save();
    State& layer = state_.back();
    layer.layers += 1;
    // Inside, drawing is plain; the effects apply to the layer when it ends.
    layer.shadow.reset();
    layer.alpha = 1;
    layer.blendMode = BlendMode::Normal;
    cairo_push_group(cairo_);
}

void Context::endTransparencyLayer(double alpha) {
    State& state = state_.back();
    if (state.layers <= 0) return;  // no layer open at this level
    finishMasks(state);
    cairo_pattern_t* layer = cairo_pop_group(cairo_);
    state.layers -= 1;
    restore();
    // The layer as a whole gets the outer state's shadow, alpha and blend mode.
    drawWithEffects([&](cairo_t* cr) {
        cairo_save(cr);
        cairo_set_source(cr, layer);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    });
    cairo_pattern_destroy(layer);
}

} // namespace gfx
