#include "platform/ui/GradientView.h"

#include <cairo.h>
#include <cmath>

#include "platform/gfx/Context.h"
#include "platform/ui/LayerRenderer.h"

namespace ui {

std::shared_ptr<GradientView> GradientView::create(const gfx::Rect& frame) {
    return std::make_shared<GradientView>(frame);
}

void GradientView::setColors(std::vector<gfx::Color> colors) {
    colors_ = std::move(colors);
    invalidateExtent();
}

void GradientView::setLocations(std::vector<double> locations) {
    locations_ = std::move(locations);
    invalidateExtent();
}

void GradientView::setType(Type type) {
    type_ = type;
    invalidateExtent();
}

void GradientView::drawPresentedContent(gfx::Context& context, const LayerState& state) {
    if (colors_.empty()) return;
    const gfx::Rect& b = state.bounds;
    auto at = [&](gfx::Point unit) {
        return gfx::Point{b.origin.x + unit.x * b.size.width, b.origin.y + unit.y * b.size.height};
    };
    gfx::Point start = at(state.startPoint), end = at(state.endPoint);
    cairo_pattern_t* pattern =
        type_ == Type::Axial
            ? cairo_pattern_create_linear(start.x, start.y, end.x, end.y)
            : cairo_pattern_create_radial(start.x, start.y, 0, start.x, start.y,
                                          std::hypot(end.x - start.x, end.y - start.y));
    std::size_t n = colors_.size();
    for (std::size_t i = 0; i < n; ++i) {
        double offset = locations_.size() == n ? locations_[i] : (n == 1 ? 0 : double(i) / double(n - 1));
        const auto& c = colors_[i];
        cairo_pattern_add_color_stop_rgba(pattern, offset, c.red, c.green, c.blue, c.alpha);
    }
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_t* cr = context.cairo();
    cairo_set_source(cr, pattern);
    addRoundedRectPath(cr, b, state.cornerRadius, maskedCorners());
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

} // namespace ui
