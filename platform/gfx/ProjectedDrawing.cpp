#include "platform/gfx/ProjectedDrawing.h"

#include <algorithm>
#include <array>
#include <cairo.h>
#include <cmath>
#include <pixman.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/CairoSupport.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"

namespace gfx {
namespace {

using Matrix3 = std::array<double, 9>;  // row-major, acting on column vectors (x, y, 1)

Matrix3 multiply(const Matrix3& a, const Matrix3& b) {
    Matrix3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r[i * 3 + j] += a[i * 3 + k] * b[k * 3 + j];
    return r;
}

std::optional<Matrix3> invert(const Matrix3& m) {
    double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
    double A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    double det = a * A + b * B + c * C;
    if (std::abs(det) < 1e-18) return std::nullopt;
    Matrix3 r = {A, -(b * i - c * h), b * f - c * e, B, a * i - c * g, -(a * f - c * d), C, -(a * h - b * g), a * e - b * d};
    for (double& v : r) v /= det;
    return r;
}

} // namespace

void drawImageProjected(Context& context, const Image& image, const Rect& rect, const Transform3D& transform) {
    // The upright picture as plain pixels.
    const Bitmap* source = &image.bitmap();
    Bitmap upright;
    if (image.orientation() != ImageOrientation::Up || image.isResizable()) {
        Size shown = image.size() * image.scale();
        upright = Bitmap(int(std::lround(shown.width)), int(std::lround(shown.height)));
        Context drawing(upright);
        drawing.scale(image.scale(), image.scale());
        image.drawInCairo(drawing.cairo(), Rect(Point(), image.size()), InterpolationQuality::None);
        source = &upright;
    }
    if (source->isEmpty() || rect.isEmpty()) return;
    Rect r = rect.standardized();

    // Source pixels -> rect -> transform -> current transform -> device pixels.
    Matrix3 toRect = {r.width() / source->width(), 0, r.minX(), 0, r.height() / source->height(), r.minY(), 0, 0, 1};
    const Transform3D& t = transform;
    Matrix3 projective = {t.m11, t.m21, t.m41, t.m12, t.m22, t.m42, t.m14, t.m24, t.m44};
    AffineTransform ctm = context.transform();
    Matrix3 device = {ctm.a, ctm.c, ctm.tx, ctm.b, ctm.d, ctm.ty, 0, 0, 1};
    Matrix3 forward = multiply(device, multiply(projective, toRect));

    // Where the corners land; give up if any is at or behind the eye.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (auto [u, v] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}}) {
        double x = u * source->width(), y = v * source->height();
        double w = forward[6] * x + forward[7] * y + forward[8];
        if (w <= 1e-9) return;
        double px = (forward[0] * x + forward[1] * y + forward[2]) / w;
        double py = (forward[3] * x + forward[4] * y + forward[5]) / w;
        minX = std::min(minX, px), maxX = std::max(maxX, px), minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
    // Only the part inside the clip needs pixels.
    double cx1, cy1, cx2, cy2;
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &cx1, &cy1, &cx2, &cy2);
    cairo_restore(cr);
    int x0 = int(std::floor(std::max(minX, cx1))), y0 = int(std::floor(std::max(minY, cy1)));
    int x1 = int(std::ceil(std::min(maxX, cx2))), y1 = int(std::ceil(std::min(maxY, cy2)));
    if (x1 <= x0 || y1 <= y0) return;

    auto inverse = invert(forward);
    if (!inverse) return;
    // Pixman samples at pixel centres: destination (x0 + i + 0.5) -> source.
    Matrix3 shift = {1, 0, double(x0), 0, 1, double(y0), 0, 0, 1};
    Matrix3 sample = multiply(*inverse, shift);
    // Scale so the fixed-point entries keep their precision.
    double largest = 0;
    for (double v : sample) largest = std::max(largest, std::abs(v));
    if (largest == 0) return;
    double norm = largest > 16384 || largest < 1.0 / 16 ? 1.0 / largest : 1.0;
    pixman_transform_t fixed;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) fixed.matrix[i][j] = pixman_double_to_fixed(sample[i * 3 + j] * norm);

    Bitmap layer(x1 - x0, y1 - y0);
    if (layer.isEmpty()) return;
    pixman_image_t* from =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, source->width(), source->height(),
                                 reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(source->data())),
                                 source->stride());
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8r8g8b8, layer.width(), layer.height(),
                                                  reinterpret_cast<std::uint32_t*>(layer.mutableData()), layer.stride());
    pixman_image_set_transform(from, &fixed);
    pixman_filter_t filter = context.interpolationQuality() == InterpolationQuality::None ? PIXMAN_FILTER_NEAREST
                                                                                            : PIXMAN_FILTER_BILINEAR;
    pixman_image_set_filter(from, filter, nullptr, 0);
    pixman_image_set_repeat(from, PIXMAN_REPEAT_NONE);
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, layer.width(), layer.height());
    pixman_image_unref(from);
    pixman_image_unref(to);
    layer.markDirty();

    cairo_matrix_t mainMatrix;
    cairo_get_matrix(cr, &mainMatrix);
    context.drawWithEffects([&](cairo_t* target) {
        // Device pixels of the main target; an offscreen (for the shadow)
        // differs from it only by a shift.
        cairo_matrix_t m;
        cairo_get_matrix(target, &m);
        cairo_save(target);
        cairo_identity_matrix(target);
        cairo_translate(target, m.x0 - mainMatrix.x0, m.y0 - mainMatrix.y0);
        cairo_set_source_surface(target, layer.cairoSurface(), x0, y0);
        cairo_paint(target);
        cairo_restore(target);
    });
}

} // namespace gfx
