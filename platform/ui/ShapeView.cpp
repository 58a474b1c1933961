#include "platform/ui/ShapeView.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

#include "platform/gfx/Context.h"

namespace ui {

std::shared_ptr<ShapeView> ShapeView::create(const gfx::Rect& frame) { return std::make_shared<ShapeView>(frame); }

void ShapeView::setPath(gfx::Path path) {
    invalidateExtent();
    path_ = std::move(path);
    invalidateExtent();
}

void ShapeView::setLineDashPattern(std::vector<double> dashes) {
    dashes_ = std::move(dashes);
    invalidateExtent();
}

void ShapeView::setLineCap(gfx::LineCap cap) {
    cap_ = cap;
    invalidateExtent();
}

void ShapeView::setLineJoin(gfx::LineJoin join) {
    join_ = join;
    invalidateExtent();
}

void ShapeView::setEvenOddFill(bool evenOdd) {
    evenOdd_ = evenOdd;
    invalidateExtent();
}

namespace {

// Adds the part of the polylines between two fractions of their total length.
void addStrokePart(cairo_t* cr, const std::vector<std::vector<gfx::Point>>& lines, double start, double end) {
    double total = 0;
    for (const auto& line : lines)
        for (std::size_t i = 1; i < line.size(); ++i) total += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    double from = start * total, to = end * total, walked = 0;
    for (const auto& line : lines) {
        bool drawing = false;
        for (std::size_t i = 1; i < line.size(); ++i) {
            gfx::Point a = line[i - 1], b = line[i];
            double length = std::hypot(b.x - a.x, b.y - a.y);
            double s0 = walked, s1 = walked + length;
            walked = s1;
            if (s1 < from || s0 > to || length <= 0) {
                drawing = false;
                continue;
            }
            double t0 = std::clamp((from - s0) / length, 0.0, 1.0), t1 = std::clamp((to - s0) / length, 0.0, 1.0);
            gfx::Point p0{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0};
            gfx::Point p1{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
            if (!drawing) cairo_move_to(cr, p0.x, p0.y);
            cairo_line_to(cr, p1.x, p1.y);
            drawing = true;
        }
    }
}

} // namespace

void ShapeView::drawPresentedContent(gfx::Context& context, const LayerState& state) {
    if (path_.isEmpty()) return;
    cairo_t* cr = context.cairo();
    if (!state.fillColor.isClear()) {
        path_.addToCairo(cr);
        cairo_set_fill_rule(cr, evenOdd_ ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        const auto& c = state.fillColor;
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        cairo_fill(cr);
    }
    double start = std::clamp(state.strokeStart, 0.0, 1.0), end = std::clamp(state.strokeEnd, 0.0, 1.0);
    if (state.strokeColor.isClear() || state.lineWidth <= 0 || end <= start) return;
    cairo_new_path(cr);
    if (start <= 0 && end >= 1)
        path_.addToCairo(cr);
    else
        addStrokePart(cr, path_.flattened(0.05), start, end);
    cairo_set_line_width(cr, state.lineWidth);
    cairo_set_line_cap(cr, cap_ == gfx::LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                           : cap_ == gfx::LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                          : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, join_ == gfx::LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                            : join_ == gfx::LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                            : CAIRO_LINE_JOIN_MITER);
    if (!dashes_.empty()) cairo_set_dash(cr, dashes_.data(), static_cast<int>(dashes_.size()), state.lineDashPhase);
    const auto& c = state.strokeColor;
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    cairo_stroke(cr);
}

} // namespace ui
