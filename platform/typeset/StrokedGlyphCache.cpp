#include "platform/typeset/StrokedGlyphCache.h"

#include <cairo.h>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/typeset/GlyphDrawing.h"

namespace typeset {
namespace {

// Larger glyphs are rare and would crowd the cache out: they are stroked directly.
constexpr long kStrokedMaskMaxPixels = 256 * 256;
// Positions past this are left to Cairo, which copes with them its own way.
constexpr double kStrokedMaskMaxPosition = 1 << 22;
constexpr double kStrokedMaskTolerance = 0.1;

bool strokedMaskOperatorFits(cairo_operator_t op) { return op == CAIRO_OPERATOR_OVER || op >= CAIRO_OPERATOR_MULTIPLY; }

bool strokedMaskWhole(double value) { return value == std::floor(value); }

// Whether masks at whole pixels of the context's device space land exactly
// where its own rasterizer would put the outlines.
bool strokedMasksFit(cairo_t* cr, const cairo_matrix_t& m, bool filled) {
    if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy > 0)) return false;
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    double sx = 1, sy = 1, ox = 0, oy = 0;
    cairo_surface_get_device_scale(target, &sx, &sy);
    cairo_surface_get_device_offset(target, &ox, &oy);
    if (sx != 1 || sy != 1 || !strokedMaskWhole(ox) || !strokedMaskWhole(oy)) return false;
    const cairo_antialias_t antialias = cairo_get_antialias(cr);
    if (antialias != CAIRO_ANTIALIAS_DEFAULT && antialias != CAIRO_ANTIALIAS_GRAY) return false;
    if (!strokedMaskOperatorFits(cairo_get_operator(cr))) return false;
    if (cairo_get_dash_count(cr) != 0 || cairo_get_tolerance(cr) != kStrokedMaskTolerance) return false;
    return !filled || cairo_get_fill_rule(cr) == CAIRO_FILL_RULE_WINDING;
}

cairo_surface_t* renderStrokedCoverage(const StrokedGlyphKey& key, int width, int height, double originX, double originY,
                                bool stroke) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, originX, originY);
    cairo_scale(cr, key.scaleX, key.scaleY);
    setGlyphFont(cr, key.face, key.size);
    cairo_glyph_t glyph{key.glyph, 0, 0};
    cairo_glyph_path(cr, &glyph, 1);
    if (stroke) {
        cairo_set_line_width(cr, key.strokeWidth);
        cairo_set_line_join(cr, static_cast<cairo_line_join_t>(key.join));
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

std::shared_ptr<const StrokedGlyphMask> renderStrokedMask(const StrokedGlyphKey& key) {
    cairo_matrix_t fontMatrix, ctm;
    cairo_matrix_init_scale(&fontMatrix, key.size, key.size);
    cairo_matrix_init_scale(&ctm, key.scaleX, key.scaleY);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(key.face, &fontMatrix, &ctm, options);
    cairo_font_options_destroy(options);
    cairo_glyph_t glyph{key.glyph, 0, 0};
    cairo_text_extents_t ink{};
    cairo_scaled_font_glyph_extents(scaled, &glyph, 1, &ink);
    const bool failed = cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS;
    cairo_scaled_font_destroy(scaled);
    if (failed) return nullptr;
    if (ink.width <= 0 || ink.height <= 0)  // a space: nothing to draw
        return std::make_shared<StrokedGlyphMask>(key.face, nullptr, nullptr, 0, 0);

    // The ink box grown by the stroke's reach (half its width with a round or
    // bevel join) and a pixel of antialiasing, in device pixels.
    double reach = key.strokeWidth / 2;
    if (key.join == CAIRO_LINE_JOIN_MITER) reach *= 10;  // Cairo's default miter limit
    const double fx = static_cast<double>(key.phaseX) / StrokedGlyphCache::kPhases;
    const double fy = static_cast<double>(key.phaseY) / StrokedGlyphCache::kPhases;
    const double x1 = fx + (ink.x_bearing - reach) * key.scaleX, x2 = fx + (ink.x_bearing + ink.width + reach) * key.scaleX;
    const double y1 = fy + (ink.y_bearing - reach) * key.scaleY, y2 = fy + (ink.y_bearing + ink.height + reach) * key.scaleY;
    if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2)) return nullptr;
    if ((x2 - x1) * (y2 - y1) > static_cast<double>(kStrokedMaskMaxPixels)) return nullptr;
    const int left = static_cast<int>(std::floor(x1)) - 1, top = static_cast<int>(std::floor(y1)) - 1;
    const int width = static_cast<int>(std::ceil(x2)) + 1 - left, height = static_cast<int>(std::ceil(y2)) + 1 - top;
    cairo_surface_t* fill = key.filled ? renderStrokedCoverage(key, width, height, fx - left, fy - top, false) : nullptr;
    cairo_surface_t* stroke = renderStrokedCoverage(key, width, height, fx - left, fy - top, true);
    return std::make_shared<StrokedGlyphMask>(key.face, fill, stroke, left, top);
}

template <typename T>
void strokedKeyHashInto(std::size_t& seed, const T& value) {
    seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace

StrokedGlyphMask::StrokedGlyphMask(cairo_font_face_t* face, cairo_surface_t* fill, cairo_surface_t* stroke, int left,
                                   int top)
    : face_(cairo_font_face_reference(face)), fill_(fill), stroke_(stroke), left_(left), top_(top) {
    bytes_ = sizeof(*this) + 64;
    for (cairo_surface_t* surface : {fill_, stroke_})
        if (surface)
            bytes_ += static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                      static_cast<std::size_t>(cairo_image_surface_get_height(surface));
}

StrokedGlyphMask::~StrokedGlyphMask() {
    if (fill_) cairo_surface_destroy(fill_);
    if (stroke_) cairo_surface_destroy(stroke_);
    cairo_font_face_destroy(face_);
}

std::size_t StrokedGlyphKeyHash::operator()(const StrokedGlyphKey& key) const {
    std::size_t seed = std::hash<const void*>{}(key.face);
    strokedKeyHashInto(seed, key.size);
    strokedKeyHashInto(seed, key.scaleX);
    strokedKeyHashInto(seed, key.scaleY);
    strokedKeyHashInto(seed, key.strokeWidth);
    strokedKeyHashInto(seed, key.glyph);
    strokedKeyHashInto(seed, (key.join << 17) | (key.phaseX << 9) | (key.phaseY << 1) | (key.filled ? 1 : 0));
    return seed;
}

StrokedGlyphCache::StrokedGlyphCache(std::size_t byteLimit) : byteLimit_(byteLimit) {}

StrokedGlyphCache& StrokedGlyphCache::forThisThread() {
    thread_local StrokedGlyphCache cache;
    return cache;
}

void StrokedGlyphCache::setByteLimit(std::size_t limit) {
    byteLimit_ = limit;
    trim();
}

void StrokedGlyphCache::clear() {
    entries_.clear();
    ages_.clear();
    bytes_ = 0;
}

void StrokedGlyphCache::trim() {
    while (bytes_ > byteLimit_ && !ages_.empty()) {
        auto found = entries_.find(ages_.back());
        bytes_ -= found->second.mask->bytes();
        entries_.erase(found);
        ages_.pop_back();
    }
}

std::shared_ptr<const StrokedGlyphMask> StrokedGlyphCache::mask(const StrokedGlyphKey& key) {
    if (auto found = entries_.find(key); found != entries_.end()) {
        ages_.splice(ages_.begin(), ages_, found->second.age);
        return found->second.mask;
    }
    auto rendered = renderStrokedMask(key);
    if (!rendered) return nullptr;
    ages_.push_front(key);
    entries_.emplace(key, Entry{rendered, ages_.begin()});
    bytes_ += rendered->bytes();
    trim();
    return rendered;
}

bool StrokedGlyphCache::draw(cairo_t* cr, cairo_font_face_t* face, double size, const cairo_glyph_t* glyphs, int count,
                             bool filled, const gfx::Color& fill, const gfx::Color& stroke, double strokeWidth) {
    if (!enabled_ || count <= 0 || !face || !(size > 0) || !std::isfinite(size) || !(strokeWidth >= 0) ||
        !std::isfinite(strokeWidth))
        return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (!strokedMasksFit(cr, m, filled)) return false;

    struct Placed {
        std::shared_ptr<const StrokedGlyphMask> mask;
        double x, y;  // the mask's top left in device pixels
    };
    std::vector<Placed> placed;
    placed.reserve(static_cast<std::size_t>(count));
    StrokedGlyphKey key;
    key.face = face;
    key.size = size;
    key.scaleX = m.xx;
    key.scaleY = m.yy;
    key.strokeWidth = strokeWidth;
    key.join = CAIRO_LINE_JOIN_ROUND;
    key.filled = filled;
    for (int i = 0; i < count; ++i) {
        const double dx = m.xx * glyphs[i].x + m.x0, dy = m.yy * glyphs[i].y + m.y0;
        if (!(std::fabs(dx) < kStrokedMaskMaxPosition) || !(std::fabs(dy) < kStrokedMaskMaxPosition)) return false;
        const double qx = std::floor(dx * kPhases + 0.5), qy = std::floor(dy * kPhases + 0.5);
        const double px = std::floor(qx / kPhases), py = std::floor(qy / kPhases);
        key.glyph = static_cast<std::uint32_t>(glyphs[i].index);
        key.phaseX = static_cast<std::uint8_t>(qx - px * kPhases);
        key.phaseY = static_cast<std::uint8_t>(qy - py * kPhases);
        auto found = mask(key);
        if (!found) return false;
        placed.push_back({std::move(found), px, py});
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // All fills, then all strokes: a stroke covers the fill of a neighbour it
    // reaches, as one stroke of the whole outline would.
    if (filled) {
        cairo_set_source_rgba(cr, fill.red, fill.green, fill.blue, fill.alpha);
        for (const Placed& p : placed)
            if (p.mask->fill()) cairo_mask_surface(cr, p.mask->fill(), p.x + p.mask->left(), p.y + p.mask->top());
    }
    cairo_set_source_rgba(cr, stroke.red, stroke.green, stroke.blue, stroke.alpha);
    for (const Placed& p : placed)
        if (p.mask->stroke()) cairo_mask_surface(cr, p.mask->stroke(), p.x + p.mask->left(), p.y + p.mask->top());
    cairo_restore(cr);
    return true;
}

} // namespace typeset
