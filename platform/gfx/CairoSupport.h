#pragma once

// Conversions between our drawing vocabulary and Cairo's; for .cpp files of
// this library only (it pulls in cairo.h).

#include <cairo.h>

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/BlendMode.h"

namespace gfx {

cairo_operator_t cairoOperator(BlendMode mode);
cairo_filter_t cairoFilter(InterpolationQuality quality);

inline cairo_matrix_t cairoMatrix(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

inline AffineTransform affineTransform(const cairo_matrix_t& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }

} // namespace gfx
