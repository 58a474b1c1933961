#include "app/Tools/Text/QVTextUtilities.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/ui/Screen.h"
#include "platform/ui/ViewOrWindowConversion.h"

double QVScreenScale() {
    static const double scale = ui::Screen::main().scale();
    return scale;
}

namespace {

// Solves A x = b for a 6 × 6 system by LU with partial pivoting; false when singular.
bool qvSolveSix(std::array<std::array<double, 6>, 6> a, std::array<double, 6> b, std::array<double, 6>& x) {
    constexpr double kSingular = 1e-12;
    for (int col = 0; col < 6; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 6; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
        if (std::fabs(a[pivot][col]) < kSingular) return false;
        std::swap(a[pivot], a[col]);
        std::swap(b[pivot], b[col]);
        for (int row = col + 1; row < 6; ++row) {
            double factor = a[row][col] / a[col][col];
            for (int k = col; k < 6; ++k) a[row][k] -= factor * a[col][k];
            b[row] -= factor * b[col];
        }
    }
    for (int row = 5; row >= 0; --row) {
        double sum = b[row];
        for (int k = row + 1; k < 6; ++k) sum -= a[row][k] * x[k];
        x[row] = sum / a[row][row];
    }
    return true;
}

} // namespace

gfx::AffineTransform QVCGAffineTransformGetFromPoints(const gfx::Point* before, const gfx::Point* after) {
    if (!before || !after) return gfx::AffineTransform::identity();
    // Unknowns in the order a, c, b, d, tx, ty.
    std::array<std::array<double, 6>, 6> m{};
    std::array<double, 6> rhs{};
    for (int i = 0; i < 3; ++i) {
        m[2 * i] = {before[i].x, before[i].y, 0, 0, 1, 0};
        m[2 * i + 1] = {0, 0, before[i].x, before[i].y, 0, 1};
        rhs[2 * i] = after[i].x;
        rhs[2 * i + 1] = after[i].y;
    }
    std::array<double, 6> x{};
    if (!qvSolveSix(m, rhs, x)) return gfx::AffineTransform::identity();
    return gfx::AffineTransform{x[0], x[2], x[1], x[3], x[4], x[5]};
}

gfx::AffineTransform QVCGAffineTransformGetFromViews(const ui::View* from, const ui::View* to) {
    if (!from || !to) return gfx::AffineTransform::identity();
    gfx::Point before[3] = {{0, 0}, {0, 1}, {1, 0}};
    gfx::Point after[3];
    for (int i = 0; i < 3; ++i) after[i] = ui::convertPointToViewOrWindow(*from, before[i], to);
    return QVCGAffineTransformGetFromPoints(before, after);
}

gfx::Rect QVCGRectFitWithContentMode(QVViewContentMode mode, gfx::Rect box, gfx::Size size) {
    box = box.standardized();
    double w = std::fabs(size.width), h = std::fabs(size.height);
    double mx = box.midX(), my = box.midY();
    double bw = box.size.width, bh = box.size.height;
    switch (mode) {
    case 1:
    case 2: {
        if (w < 0.01 || h < 0.01 || bw < 0.01 || bh < 0.01) return {mx, my, 0, 0};
        bool tallerThanBox = w / h < bw / bh;
        double scale = (mode == 1) == tallerThanBox ? bh / h : bw / w;
        double sw = w * scale, sh = h * scale;
        return {mx - sw / 2, my - sh / 2, sw, sh};
    }
    case 4: return {mx - w / 2, my - h / 2, w, h};
    case 5: return {mx - w / 2, box.origin.y, w, h};
    case 6: return {mx - w / 2, box.origin.y + bh - h, w, h};
    case 7: return {box.origin.x, my - h / 2, w, h};
    case 8: return {box.origin.x + bw - w, my - h / 2, w, h};
    case 9: return {box.origin.x, box.origin.y, w, h};
    case 10: return {box.origin.x + bw - w, box.origin.y, w, h};
    case 11: return {box.origin.x, box.origin.y + bh - h, w, h};
    case 12: return {box.origin.x + bw - w, box.origin.y + bh - h, w, h};
    default: return box;
    }
}
