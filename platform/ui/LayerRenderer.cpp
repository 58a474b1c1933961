#include "platform/ui/LayerRenderer.h"

#include <algorithm>
#include <cstring>
#include <cairo.h>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <pixman.h>

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayerGeometry.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewRenderCache.h"

namespace ui {
namespace {

constexpr int kMaxOffscreenPixels = 4096;

// Whole pixels for a length in device units, saturating: never a cast of NaN
// or of a value past int (both undefined).
int pixelsFor(double length) {
    const double up = std::ceil(length);
    constexpr int kMaxPixels = 1 << 24;
    if (!(up > 0)) return 0;
    return up < kMaxPixels ? static_cast<int>(up) : kMaxPixels;
}
// Views whose drawing would take more pixels than this keep only the part on screen.
constexpr double kMaxWholeContentPixels = 2048.0 * 2048.0;
constexpr double kPartialContentMargin = 128;

void setColor(cairo_t* cr, const gfx::Color& c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * alpha);
}

void concat(cairo_t* cr, const gfx::AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr, &m);
}

// Paints a bitmap of `scale` pixels per point with its top-left at `origin`.
void paintBitmap(cairo_t* cr, const gfx::Bitmap& bitmap, double scale, gfx::Point origin, double alpha = 1) {
    cairo_surface_t* surface = bitmap.cairoSurface();
    if (!surface) return;
    cairo_save(cr);
    cairo_translate(cr, origin.x, origin.y);
    cairo_scale(cr, 1 / scale, 1 / scale);
    // Pixels that land one to one on the screen's, only shifted, go to the
    // nearest whole pixel: a part-pixel shift would resample the picture
    // and feather its edges (a moving line of text every frame).
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0) {
        m.x0 = std::round(m.x0);
        m.y0 = std::round(m.y0);
        cairo_set_matrix(cr, &m);
    }
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_rectangle(cr, 0, 0, bitmap.width(), bitmap.height());
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// Three box blurs of the alpha channel in each direction: close to a Gaussian of sigma.
void blurAlpha(gfx::Bitmap& bitmap, double sigma) {
    if (sigma <= 0.3 || bitmap.isEmpty()) return;
    int width = bitmap.width(), height = bitmap.height(), stride = bitmap.stride();
    std::uint8_t* data = bitmap.mutableData();
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            alpha[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint8_t>(reinterpret_cast<std::uint32_t*>(data + y * stride)[x] >> 24);
    int radius = std::max(1, static_cast<int>(std::lround(std::sqrt(sigma * sigma * 12 / 3 + 1) / 2)));
    std::vector<std::uint8_t> scratch(std::max(width, height));
    auto pass = [&](std::uint8_t* line, int count, int step) {
        for (int i = 0; i < count; ++i) scratch[i] = line[i * step];
        int window = 2 * radius + 1;
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < count) ? scratch[i] : 0;
        for (int i = 0; i < count; ++i) {
            line[i * step] = static_cast<std::uint8_t>((sum + window / 2) / window);
            int out = i - radius, in = i + radius + 1;
            if (out >= 0) sum -= scratch[out];
            if (in < count) sum += scratch[in];
        }
    };
    for (int round = 0; round < 3; ++round) {
        for (int y = 0; y < height; ++y) pass(&alpha[static_cast<std::size_t>(y) * width], width, 1);
        for (int x = 0; x < width; ++x) pass(&alpha[x], height, width);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] =
                static_cast<std::uint32_t>(alpha[static_cast<std::size_t>(y) * width + x]) << 24;
    bitmap.markDirty();
}

std::size_t hashMix(std::size_t seed, double value) {
    return seed ^ (std::hash<double>{}(value) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

bool hasShadow(const LayerState& s) { return s.shadowOpacity > 0 && s.shadowColor.alpha > 0; }

// Where a layer's subtree can paint, in its own coordinates, as drawn now
// (presented or model values); nothing when that cannot be told: content
// drawn past the bounds, a superview's sublayer transform.
std::optional<gfx::Rect> paintedExtent(const View& view, const LayerState& state, bool presentation) {
    const bool clips = view.clipsToBounds();
    if (view.presentedContentMayOverflow() && !clips) return std::nullopt;
    gfx::Rect extent = ownLayerExtent(view, state);
    if (clips) return extent;
    if (!view.subviews().empty() && !view.sublayerTransform().isIdentity()) return std::nullopt;
    for (const auto& subview : view.subviews()) {
        if (subview->hidden()) continue;
        const LayerState sub = presentation ? subview->presentationState() : subview->modelState();
        if (sub.opacity <= 0) continue;
        auto inner = paintedExtent(*subview, sub, presentation);
        if (!inner) return std::nullopt;
        extent = extent.unionWith(layerRectInSuperview(sub, *inner));
    }
    return extent;
}

// Limits the clip to `extent` (user coordinates), rounded out to whole
// device pixels so its edges cut no antialiased pixel in two.
void clipToExtent(cairo_t* cr, const gfx::Rect& extent) {
    double xs[4] = {extent.minX(), extent.maxX(), extent.minX(), extent.maxX()};
    double ys[4] = {extent.minY(), extent.minY(), extent.maxY(), extent.maxY()};
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        x0 = std::min(x0, xs[i]);
        y0 = std::min(y0, ys[i]);
        x1 = std::max(x1, xs[i]);
        y1 = std::max(y1, ys[i]);
    }
    // A pixel more on each side for antialiasing that bleeds past a shape.
    x0 = std::floor(x0) - 1;
    y0 = std::floor(y0) - 1;
    x1 = std::ceil(x1) + 1;
    y1 = std::ceil(y1) + 1;
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    cairo_set_matrix(cr, &user);
}

} // namespace

void addRoundedRectPath(cairo_t* cr, const gfx::Rect& rect, double radius, unsigned corners) {
    gfx::Rect r = rect.standardized();
    radius = std::min({radius, r.size.width / 2, r.size.height / 2});
    if (radius <= 0 || (corners & 0xf) == 0) {
        cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
        return;
    }
    auto rad = [&](unsigned corner) { return (corners & corner) ? radius : 0.0; };
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    constexpr double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    double tl = rad(gfx::RectCornerTopLeft), tr = rad(gfx::RectCornerTopRight);
    double br = rad(gfx::RectCornerBottomRight), bl = rad(gfx::RectCornerBottomLeft);
    if (tl > 0) cairo_arc(cr, x0 + tl, y0 + tl, tl, pi, 1.5 * pi); else cairo_move_to(cr, x0, y0);
    if (tr > 0) cairo_arc(cr, x1 - tr, y0 + tr, tr, 1.5 * pi, 2 * pi); else cairo_line_to(cr, x1, y0);
    if (br > 0) cairo_arc(cr, x1 - br, y1 - br, br, 0, 0.5 * pi); else cairo_line_to(cr, x1, y1);
    if (bl > 0) cairo_arc(cr, x0 + bl, y1 - bl, bl, 0.5 * pi, pi); else cairo_line_to(cr, x0, y1);
    cairo_close_path(cr);
}

void drawProjected(cairo_t* cr, const gfx::Bitmap& source, double sourceScale, const gfx::Rect& sourceRect,
                   const Transform3D& layerToUser, double alpha) {
    if (source.isEmpty() || alpha <= 0) return;
    cairo_matrix_t device;
    cairo_get_matrix(cr, &device);
    // Source pixel -> layer point -> user point (projective) -> device pixel, as 3×3 column form.
    pixman_f_transform_t pixelToLayer{{{1 / sourceScale, 0, sourceRect.origin.x},
                                       {0, 1 / sourceScale, sourceRect.origin.y},
                                       {0, 0, 1}}};
    const Transform3D& t = layerToUser;
    pixman_f_transform_t layerToUserMatrix{{{t.m11, t.m21, t.m41}, {t.m12, t.m22, t.m42}, {t.m14, t.m24, t.m44}}};
    pixman_f_transform_t userToDevice{{{device.xx, device.xy, device.x0}, {device.yx, device.yy, device.y0}, {0, 0, 1}}};
    pixman_f_transform_t sourceToDevice, step;
    pixman_f_transform_multiply(&step, &layerToUserMatrix, &pixelToLayer);
    pixman_f_transform_multiply(&sourceToDevice, &userToDevice, &step);

    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    const double corners[4][2] = {{0, 0}, {double(source.width()), 0}, {0, double(source.height())},
                                  {double(source.width()), double(source.height())}};
    for (const auto& c : corners) {
        double v[3] = {c[0], c[1], 1};
        double x = 0, y = 0, w = 0;
        const auto& m = sourceToDevice.m;
        x = m[0][0] * v[0] + m[0][1] * v[1] + m[0][2];
        y = m[1][0] * v[0] + m[1][1] * v[1] + m[1][2];
        w = m[2][0] * v[0] + m[2][1] * v[1] + m[2][2];
        if (w <= 1e-6) return;  // a corner behind the eye: nothing sensible to show
        minX = std::min(minX, x / w);
        maxX = std::max(maxX, x / w);
        minY = std::min(minY, y / w);
        maxY = std::max(maxY, y / w);
    }
    // Only what the clip lets through.
    double cx0, cy0, cx1, cy1;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    if (std::isnan(minX) || std::isnan(minY) || std::isnan(maxX) || std::isnan(maxY)) {
        cairo_restore(cr);
        return;
    }
    // Within the clip on both sides, so every cast below is of a value in range.
    int x0 = static_cast<int>(std::floor(std::clamp(minX, cx0, cx1)));
    int y0 = static_cast<int>(std::floor(std::clamp(minY, cy0, cy1)));
    int x1 = static_cast<int>(std::ceil(std::clamp(maxX, cx0, cx1)));
    int y1 = static_cast<int>(std::ceil(std::clamp(maxY, cy0, cy1)));
    if (x1 <= x0 || y1 <= y0 || x1 - x0 > kMaxOffscreenPixels * 2 || y1 - y0 > kMaxOffscreenPixels * 2) {
        cairo_restore(cr);
        return;
    }
    pixman_f_transform_t deviceToSource;
    if (!pixman_f_transform_invert(&deviceToSource, &sourceToDevice)) {
        cairo_restore(cr);
        return;
    }
    pixman_f_transform_t shift{{{1, 0, double(x0)}, {0, 1, double(y0)}, {0, 0, 1}}};
    pixman_f_transform_t targetToSource;
    pixman_f_transform_multiply(&targetToSource, &deviceToSource, &shift);
    pixman_transform_t fixed;
    if (!pixman_transform_from_pixman_f_transform(&fixed, &targetToSource)) {
        cairo_restore(cr);
        return;
    }
    gfx::Bitmap target(x1 - x0, y1 - y0);
    auto& src = const_cast<gfx::Bitmap&>(source);
    pixman_image_t* sourceImage =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, src.width(), src.height(),
                                 reinterpret_cast<uint32_t*>(src.mutableData()), src.stride());
    pixman_image_t* targetImage =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, target.width(), target.height(),
                                 reinterpret_cast<uint32_t*>(target.mutableData()), target.stride());
    pixman_image_set_transform(sourceImage, &fixed);
    pixman_image_set_filter(sourceImage, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_SRC, sourceImage, nullptr, targetImage, 0, 0, 0, 0, 0, 0, target.width(),
                             target.height());
    pixman_image_unref(sourceImage);
    pixman_image_unref(targetImage);
    target.markDirty();
    cairo_set_source_surface(cr, target.cairoSurface(), x0, y0);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// ---- One layer

void LayerRenderer::drawLayer(View& view, cairo_t* cr, const gfx::Rect& dirty, bool presentation) {
    if (view.hidden()) return;
    LayerState state = presentation ? view.presentationState() : view.modelState();
    if (state.opacity <= 0) return;
    Transform3D toSuperview = layerToSuperview(state);
    if (auto parent = view.superview(); parent && !parent->sublayerTransform().isIdentity()) {
        gfx::Rect pb = parent->bounds();
        gfx::Point mid{pb.midX(), pb.midY()};
        toSuperview = toSuperview.concat(Transform3D::translation(-mid.x, -mid.y))
                          .concat(parent->sublayerTransform())
                          .concat(Transform3D::translation(mid.x, mid.y));
    }
    if (!toSuperview.isAffine()) return drawProjectedSubtree(view, state, toSuperview, cr, dirty, presentation);
    gfx::AffineTransform affine = toSuperview.affine();
    auto inverse = affine.inverted();
    if (!inverse) return;  // squashed flat: nothing to see
    gfx::Rect local = dirty.applying(*inverse);
    if (!local.intersects(layerExtent(view, state))) return;
    cairo_save(cr);
    concat(cr, affine);
    drawContents(view, state, cr, local, presentation);
    cairo_restore(cr);
}

void LayerRenderer::drawProjectedSubtree(View& view, const LayerState& state, const Transform3D& toSuperview,
                                         cairo_t* cr, const gfx::Rect& dirty, bool presentation) {
    (void)dirty;
    gfx::Rect extent = layerExtent(view, state).integral();
    double scale = scale_;
    if (extent.size.width * scale > kMaxOffscreenPixels || extent.size.height * scale > kMaxOffscreenPixels)
        scale = kMaxOffscreenPixels / std::max(extent.size.width, extent.size.height);
    gfx::Bitmap offscreen(pixelsFor(extent.size.width * scale), pixelsFor(extent.size.height * scale));
    if (offscreen.isEmpty()) return;
    {
        cairo_t* inner = cairo_create(offscreen.cairoSurface());
        cairo_scale(inner, scale, scale);
        cairo_translate(inner, -extent.origin.x, -extent.origin.y);
        LayerState flat = state;
        LayerRenderer(scale).drawContents(view, flat, inner, extent, presentation);
        cairo_destroy(inner);
        cairo_surface_flush(offscreen.cairoSurface());
    }
    drawProjected(cr, offscreen, scale, extent, toSuperview);
}

void LayerRenderer::drawContents(View& view, const LayerState& state, cairo_t* cr, const gfx::Rect& dirty,
                                 bool presentation) {
    bool transition = presentation && state.transitionProgress >= 0;
    bool masked = view.maskView() != nullptr;
    if (state.opacity < 1 && !masked && !transition && drawsLoneImage(view, state)) {
        // One picture and nothing else: painted at the view's opacity, it is
        // what the group would give, without a fresh canvas for every frame
        // (a fading full-screen effect frame faulted in megabytes of pages).
        bool clips = view.clipsToBounds();
        if (clips) {
            cairo_save(cr);
            addRoundedRectPath(cr, state.bounds, state.cornerRadius, view.maskedCorners());
            cairo_clip(cr);
        }
        drawImage(view, state, cr, state.opacity);
        if (clips) cairo_restore(cr);
        return;
    }
    bool grouped = state.opacity < 1 || masked || transition;
    if (grouped) {
        // A group is a surface as large as the clip, cleared every frame:
        // bounded by what the subtree paints, a small fading view no longer
        // costs a screen's worth of pixels.
        cairo_save(cr);
        if (auto extent = paintedExtent(view, state, presentation)) clipToExtent(cr, *extent);
        cairo_push_group(cr);
    }

    const VisibleSubviews visible = visibleSubviews(view, state, dirty);
    // A subview that hides all of the area hides this view's own look there
    // too (a shadow may fall outside the clipped area, so not with one).
    if (!visible.hideAll || hasShadow(state)) drawOwnLook(view, state, cr, presentation);
    drawSubviews(view, state, cr, visible, presentation);
    drawBorder(view, state, cr);

    if (!grouped) return;
    cairo_pattern_t* look = cairo_pop_group(cr);
    if (transition) {
        cairo_push_group(cr);
        composeTransition(view, state, cr, look);
        cairo_pattern_destroy(look);
        look = cairo_pop_group(cr);
    }
    cairo_pattern_t* mask = nullptr;
    if (masked) {
        cairo_push_group(cr);
        auto maskView = view.maskView();
        // The mask is placed in this view's bounds by its own frame.
        drawLayer(*maskView, cr, state.bounds, presentation);
        mask = cairo_pop_group(cr);
    }
    cairo_save(cr);
    if (mask && state.opacity < 1) cairo_push_group(cr);
    cairo_set_source(cr, look);
    if (mask)
        cairo_mask(cr, mask);
    else
        cairo_paint_with_alpha(cr, state.opacity);
    if (mask && state.opacity < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, state.opacity);
    }
    cairo_restore(cr);
    cairo_pattern_destroy(look);
    if (mask) cairo_pattern_destroy(mask);
    cairo_restore(cr);  // the group's clip
}

void LayerRenderer::drawOwnLook(View& view, const LayerState& state, cairo_t* cr, bool) {
    if (hasShadow(state)) drawShadow(view, state, cr);
    if (!state.backgroundColor.isClear()) {
        setColor(cr, state.backgroundColor);
        addRoundedRectPath(cr, state.bounds, state.cornerRadius, view.maskedCorners());
        cairo_fill(cr);
    }
    bool clips = view.clipsToBounds();
    if (clips) {
        cairo_save(cr);
        addRoundedRectPath(cr, state.bounds, state.cornerRadius, view.maskedCorners());
        cairo_clip(cr);
    }
    if (state.contents) drawImage(view, state, cr);
    drawDrawnContent(view, state, cr);
    {
        cairo_save(cr);
        gfx::Context context(cr);
        view.drawPresentedContent(context, state);
        cairo_restore(cr);
    }
    if (clips) cairo_restore(cr);
}

void LayerRenderer::drawShadow(View& view, const LayerState& state, cairo_t* cr) {
    ViewRenderCache& cache = view.renderCache();
    const auto& path = view.shadowPath();
    bool fromImage = !path && state.backgroundColor.isClear() && state.contents;
    std::size_t key = 17;
    for (double v : {state.bounds.size.width, state.bounds.size.height, state.cornerRadius, state.shadowRadius, scale_,
                     double(view.maskedCorners()), double(view.contentMode())})
        key = hashMix(key, v);
    if (path)
        for (const auto& e : path->elements())
            for (const auto& p : e.points) key = hashMix(hashMix(key, p.x), p.y);
    if (fromImage) key = hashMix(key, double(reinterpret_cast<std::uintptr_t>(state.contents.get())));

    // Too small a blur to change a pixel (blurAlpha's own threshold): the
    // shape itself filled at the offset, with no picture to keep or mask with
    // (a keyboard's thirty key shadows on every full frame).
    if (!fromImage && state.shadowRadius / 2 * scale_ <= 0.3) {
        cache.shadow.reset();
        cairo_save(cr);
        cairo_translate(cr, state.shadowOffset.width, state.shadowOffset.height);
        cairo_new_path(cr);
        if (path) {
            path->addToCairo(cr);
            cairo_set_fill_rule(cr, path->usesEvenOddFillRule ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        } else {
            addRoundedRectPath(cr, state.bounds, state.cornerRadius, view.maskedCorners());
        }
        setColor(cr, state.shadowColor, state.shadowOpacity);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }

    if (!cache.shadow || cache.shadowKey != key) {
        gfx::Rect shape = path ? path->bounds() : state.bounds;
        double sigma = state.shadowRadius / 2;
        double reach = std::ceil(state.shadowRadius * 2) + 1;
        gfx::Rect area = shape.insetBy(-reach, -reach).integral();
        gfx::Bitmap bitmap(pixelsFor(area.size.width * scale_), pixelsFor(area.size.height * scale_));
        if (!bitmap.isEmpty()) {
            cairo_t* inner = cairo_create(bitmap.cairoSurface());
            cairo_scale(inner, scale_, scale_);
            cairo_translate(inner, -area.origin.x, -area.origin.y);
            cairo_set_source_rgba(inner, 0, 0, 0, 1);
            if (path) {
                path->addToCairo(inner);
                cairo_set_fill_rule(inner, path->usesEvenOddFillRule ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
                cairo_fill(inner);
            } else if (fromImage) {
                drawImage(view, state, inner);
            } else {
                addRoundedRectPath(inner, state.bounds, state.cornerRadius, view.maskedCorners());
                cairo_fill(inner);
            }
            cairo_destroy(inner);
            cairo_surface_flush(bitmap.cairoSurface());
            blurAlpha(bitmap, sigma * scale_);
        }
        cache.shadow = std::move(bitmap);
        cache.shadowRect = area;
        cache.shadowKey = key;
    }
    if (cache.shadow->isEmpty()) return;
    cairo_save(cr);
    cairo_translate(cr, cache.shadowRect.origin.x + state.shadowOffset.width,
                    cache.shadowRect.origin.y + state.shadowOffset.height);
    cairo_scale(cr, 1 / scale_, 1 / scale_);
    setColor(cr, state.shadowColor, state.shadowOpacity);
    cairo_mask_surface(cr, cache.shadow->cairoSurface(), 0, 0);
    cairo_restore(cr);
}

bool LayerRenderer::drawsLoneImage(View& view, const LayerState& state) {
    if (!state.contents || !view.subviews().empty() || hasShadow(state) || !state.backgroundColor.isClear() ||
        (state.borderWidth > 0 && !state.borderColor.isClear()))
        return false;
    // What the view draws itself is known only once it drew nothing; content
    // drawn on the presentation pass belongs to views that are not image views.
    if (!view.renderCache().drawsNothing || view.needsDisplay() || !dynamic_cast<ImageView*>(&view)) return false;
    const gfx::Image& image = *state.contents;
    return image.orientation() == gfx::ImageOrientation::Up && !image.isResizable();
}

void LayerRenderer::drawImage(View& view, const LayerState& state, cairo_t* cr, double alpha) {
    const gfx::Image& image = *state.contents;
    if (image.isEmpty()) return;
    gfx::Rect unit = state.contentsRect.intersection({0, 0, 1, 1});
    if (unit.isEmpty()) return;
    gfx::Size shown{image.size().width * unit.size.width, image.size().height * unit.size.height};
    gfx::Rect target = contentModeRect(view.contentMode(), shown, state.bounds);
    if (target.isEmpty()) return;
    cairo_save(cr);
    cairo_rectangle(cr, target.origin.x, target.origin.y, target.size.width, target.size.height);
    cairo_clip(cr);
    // The whole picture placed so that the chosen part lands on the target.
    gfx::Rect whole{target.origin.x - unit.origin.x / unit.size.width * target.size.width,
                    target.origin.y - unit.origin.y / unit.size.height * target.size.height,
                    target.size.width / unit.size.width, target.size.height / unit.size.height};
    if (image.orientation() == gfx::ImageOrientation::Up && !image.isResizable()) {
        const gfx::Bitmap& pixels = image.bitmap();
        if (!pixels.isEmpty()) {
            cairo_translate(cr, whole.origin.x, whole.origin.y);
            cairo_scale(cr, whole.size.width / pixels.width(), whole.size.height / pixels.height());
            cairo_set_source_surface(cr, pixels.cairoSurface(), 0, 0);
            bool exact = std::abs(whole.size.width * scale_ - pixels.width()) < 0.01 &&
                         std::abs(whole.size.height * scale_ - pixels.height()) < 0.01;
            cairo_pattern_set_filter(cairo_get_source(cr), exact ? CAIRO_FILTER_FAST : CAIRO_FILTER_GOOD);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            // Over an opaque picture blending gives the picture: copy instead.
            if (alpha >= 1 && image.isOpaque()) cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            if (alpha >= 1) cairo_paint(cr);
            else cairo_paint_with_alpha(cr, alpha);
        }
    } else {
        gfx::Context context(cr);
        image.drawInRect(context, whole);
    }
    cairo_restore(cr);
}

void LayerRenderer::drawDrawnContent(View& view, const LayerState& state, cairo_t* cr) {
    ViewRenderCache& cache = view.renderCache();
    if (cache.drawsNothing) {
        view.clearNeedsDisplay();
        return;
    }
    double scale = view.contentsScale() > 0 ? view.contentsScale() : scale_;
    gfx::Size size = state.bounds.size;
    if (size.isEmpty()) return;
    // A view too large to keep whole (a long text's container) keeps only the
    // part being drawn now, with a margin for small scrolls.
    gfx::Rect area = state.bounds;
    const double fullPixels = std::ceil(size.width * scale) * std::ceil(size.height * scale);
    const bool partial = fullPixels > kMaxWholeContentPixels;
    if (partial) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        gfx::Rect shown = gfx::Rect{x1, y1, x2 - x1, y2 - y1}.intersection(state.bounds);
        if (shown.isEmpty()) return;
        if (cache.content && !view.needsDisplay() && cache.contentScale == scale && cache.contentSize == size &&
            cache.contentArea.contains(shown)) {
            paintBitmap(cr, *cache.content, cache.contentScale, cache.contentArea.origin);
            return;
        }
        area = shown.insetBy(-kPartialContentMargin, -kPartialContentMargin).intersection(state.bounds);
        const double left = std::floor(area.minX()), top = std::floor(area.minY());
        area = gfx::Rect{left, top, std::ceil(area.maxX()) - left, std::ceil(area.maxY()) - top};
    }
    bool stale = !cache.content || view.needsDisplay() || cache.contentScale != scale || cache.contentSize != size ||
                 cache.contentArea != area;
    if (stale) {
        int width = pixelsFor(area.size.width * scale);
        int height = pixelsFor(area.size.height * scale);
        if (width > kMaxOffscreenPixels * 2 || height > kMaxOffscreenPixels * 2) return;
        // A large view drawn for the first time (a screen-sized container at
        // launch) may leave its canvas empty: fresh pages cost nothing unused.
        constexpr double kFreshPagesPixels = 512 * 1024;
        const bool fresh = !cache.drawnBefore && double(width) * height >= kFreshPagesPixels;
        cache.drawnBefore = true;
        // A view kept in part (a long text's container) draws into the canvas
        // it drew last when that one holds the part, cleared: the part changes
        // size from frame to frame (a line typed, or every line below moved),
        // and a new canvas for each size took fresh pages on some frames (a
        // fault each 4 KB, in drawing and again in compositing).
        std::optional<gfx::Bitmap> last;
        if (partial && !fresh && cache.content && cache.content->width() >= width &&
            cache.content->height() >= height) {
            last.swap(cache.content);
            last->fill(gfx::Color(0, 0, 0, 0));
        }
        gfx::Bitmap bitmap = last    ? std::move(*last)
                             : fresh ? gfx::Bitmap::withFreshPages(width, height)
                                     : gfx::Bitmap(width, height);
        // Cleared first: a draw() may ask for the next frame's drawing already.
        view.clearNeedsDisplay();
        bool mayHavePainted = false;
        {
            gfx::Context context(bitmap);
            context.scale(scale, scale);
            context.translate(-area.origin.x, -area.origin.y);
            if (partial) context.clipToRect(area);
            view.draw(context, area);
            mayHavePainted = context.mayHavePainted();
        }
        if (cache.drawsNothing) {
            // The default draw() ran; a subclass that called it before painting
            // still painted. A context nothing went through leaves the pixels
            // unread: a screen-sized container's were a costly part of a first frame.
            const std::uint8_t* data = bitmap.data();
            std::size_t bytes = static_cast<std::size_t>(bitmap.stride()) * bitmap.height();
            // All bytes equal their neighbours and the first is 0: memcmp runs
            // many times faster than a byte loop over a screen-sized bitmap.
            if (!mayHavePainted || bytes == 0 || (data[0] == 0 && std::memcmp(data, data + 1, bytes - 1) == 0)) {
                cache.content.reset();
                return;
            }
            cache.drawsNothing = false;
        }
        cache.content = std::move(bitmap);
        cache.contentScale = scale;
        cache.contentSize = size;
        cache.contentArea = area;
    }
    paintBitmap(cr, *cache.content, cache.contentScale, cache.contentArea.origin);
}

LayerRenderer::VisibleSubviews LayerRenderer::visibleSubviews(View& view, const LayerState& state,
                                                              const gfx::Rect& dirty) {
    VisibleSubviews visible;
    if (view.subviews().empty()) return visible;
    visible.area = view.clipsToBounds() ? dirty.intersection(state.bounds) : dirty;
    if (visible.area.isEmpty()) return visible;
    visible.ordered = view.subviewsInDrawingOrder();
    // Where a subview in front hides all of the area being drawn (the launch
    // cover over the first screen), nothing behind it is drawn.
    if (state.sublayerTransform.isIdentity()) {
        for (std::size_t i = visible.ordered.size(), looked = 0; i-- > 0 && looked < View::kOccluderCandidates;
             ++looked) {
            if (visible.ordered[i]->hidesInSuperviewRect(visible.area)) {
                visible.first = i;
                visible.hideAll = true;
                break;
            }
        }
    }
    return visible;
}

void LayerRenderer::drawSubviews(View& view, const LayerState& state, cairo_t* cr, const VisibleSubviews& visible,
                                 bool presentation) {
    if (visible.ordered.empty()) return;
    bool clips = view.clipsToBounds();
    if (clips) {
        cairo_save(cr);
        addRoundedRectPath(cr, state.bounds, state.cornerRadius, view.maskedCorners());
        cairo_clip(cr);
    }
    for (std::size_t i = visible.first; i < visible.ordered.size(); ++i)
        drawLayer(*visible.ordered[i], cr, visible.area, presentation);
    if (clips) cairo_restore(cr);
}

void LayerRenderer::drawBorder(View& view, const LayerState& state, cairo_t* cr) {
    if (state.borderWidth <= 0 || state.borderColor.isClear()) return;
    // The border lies inside the bounds: the outer edge on the bounds, the
    // inner edge rounded by what is left of the radius.
    gfx::Rect outer = state.bounds;
    double w = std::min({state.borderWidth, outer.size.width / 2, outer.size.height / 2});
    addRoundedRectPath(cr, outer, state.cornerRadius, view.maskedCorners());
    addRoundedRectPath(cr, outer.insetBy(w, w), std::max(0.0, state.cornerRadius - w), view.maskedCorners());
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, state.borderColor);
    cairo_fill(cr);
    cairo_restore(cr);
}

void LayerRenderer::composeTransition(View& view, const LayerState& state, cairo_t* cr, void* newLookPattern) {
    auto* newLook = static_cast<cairo_pattern_t*>(newLookPattern);
    const Transition* transition = nullptr;
    std::shared_ptr<gfx::Image> oldLook;
    for (const auto& a : view.attachedAnimations())
        if (auto* t = dynamic_cast<const Transition*>(a.animation.get())) {
            transition = t;
            oldLook = a.transitionSnapshot;
        }
    double p = std::clamp(state.transitionProgress, 0.0, 1.0);
    const gfx::Rect& b = state.bounds;
    auto paintOld = [&](double dx, double dy, double alpha) {
        if (!oldLook || oldLook->bitmap().isEmpty()) return;
        paintBitmap(cr, oldLook->bitmap(), oldLook->scale(), {b.origin.x + dx, b.origin.y + dy}, alpha);
    };
    auto paintNew = [&](double dx, double dy, double alpha) {
        cairo_save(cr);
        cairo_translate(cr, dx, dy);
        cairo_set_source(cr, newLook);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    };
    if (!transition) return paintNew(0, 0, 1);
    double w = b.size.width, h = b.size.height;
    double dirX = 0, dirY = 0;  // where the new look comes from
    switch (transition->subtype) {
    case Transition::Subtype::FromLeft: dirX = -1; break;
    case Transition::Subtype::FromRight: dirX = 1; break;
    case Transition::Subtype::FromTop: dirY = -1; break;
    case Transition::Subtype::FromBottom: dirY = 1; break;
    }
    cairo_save(cr);
    cairo_rectangle(cr, b.origin.x, b.origin.y, w, h);
    cairo_clip(cr);
    switch (transition->type) {
    case Transition::Type::Fade:
        paintOld(0, 0, 1 - p);
        paintNew(0, 0, p);
        break;
    case Transition::Type::Push:
        paintOld(-dirX * w * p, -dirY * h * p, 1);
        paintNew(dirX * w * (1 - p), dirY * h * (1 - p), 1);
        break;
    case Transition::Type::MoveIn:
        paintOld(0, 0, 1);
        paintNew(dirX * w * (1 - p), dirY * h * (1 - p), 1);
        break;
    case Transition::Type::Reveal:
        paintNew(0, 0, 1);
        paintOld(-dirX * w * p, -dirY * h * p, 1);
        break;
    case Transition::Type::Flip: {
        cairo_restore(cr);
        cairo_save(cr);
        // Turns about the vertical (or horizontal) middle line, in perspective;
        // the old look until edge-on, then the new one.
        double angle = p * std::numbers::pi;
        bool showNew = angle > std::numbers::pi / 2;
        double turn = showNew ? angle - std::numbers::pi : angle;
        bool vertical = dirY != 0;
        double sign = (dirX > 0 || dirY > 0) ? -1 : 1;
        gfx::Point mid{b.midX(), b.midY()};
        Transform3D flip = Transform3D::translation(-mid.x, -mid.y)
                               .concat(Transform3D::rotation(sign * turn, vertical ? 1 : 0, vertical ? 0 : 1, 0))
                               .concat(Transform3D::perspective(std::max(w, h) * 2))
                               .concat(Transform3D::translation(mid.x, mid.y));
        if (showNew) {
            gfx::Bitmap pixels(pixelsFor(w * scale_), pixelsFor(h * scale_));
            if (!pixels.isEmpty()) {
                cairo_t* inner = cairo_create(pixels.cairoSurface());
                cairo_scale(inner, scale_, scale_);
                cairo_translate(inner, -b.origin.x, -b.origin.y);
                cairo_set_source(inner, newLook);
                cairo_paint(inner);
                cairo_destroy(inner);
                cairo_surface_flush(pixels.cairoSurface());
                drawProjected(cr, pixels, scale_, b, flip);
            }
        } else if (oldLook) {
            drawProjected(cr, oldLook->bitmap(), oldLook->scale(), b, flip);
        }
        break;
    }
    }
    cairo_restore(cr);
}

gfx::Bitmap LayerRenderer::renderView(View& view, bool presentation) {
    LayerState state = presentation ? view.presentationState() : view.modelState();
    gfx::Size size = state.bounds.size;
    gfx::Bitmap bitmap(pixelsFor(size.width * scale_), pixelsFor(size.height * scale_));
    if (bitmap.isEmpty()) return bitmap;
    cairo_t* cr = cairo_create(bitmap.cairoSurface());
    cairo_scale(cr, scale_, scale_);
    cairo_translate(cr, -state.bounds.origin.x, -state.bounds.origin.y);
    // A snapshot has no transition of its own: it shows the look it is changing to.
    state.transitionProgress = -1;
    drawContents(view, state, cr, state.bounds, presentation);
    cairo_destroy(cr);
    cairo_surface_flush(bitmap.cairoSurface());
    return bitmap;
}

} // namespace ui
