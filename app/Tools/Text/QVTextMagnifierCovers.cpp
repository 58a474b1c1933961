// The pictures laid over a magnifier's photograph: the round lens and the
// bubble with its pointer. Each is drawn once, at the device scale.
#include <cmath>

#include "app/Tools/Text/QVTextMagnifier.h"
#include "app/Tools/Text/QVTextUtilities.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/Path.h"

namespace {

constexpr double kCoverCaretSide = 127;
constexpr double kCoverRangedWidth = 141;
constexpr double kCoverRangedHeight = 60;

double coverPixelMiddle(double value, double scale) { return (std::floor(value * scale) + 0.5) / scale; }

// A soft dark edge inside the shape (falling from its top) and a faint shadow
// around it, as a glass lens shows on the page.
void coverShadows(gfx::Context& context, const gfx::Path& shape, gfx::Size size) {
    context.save();
    context.clipToPath(shape);
    context.setAlpha(0.16);
    context.beginTransparencyLayer();
    context.setShadow({0, 15}, 25, gfx::Color::blackColor());
    context.setBlendMode(gfx::BlendMode::SourceOut);
    context.setFillColor(gfx::Color::blackColor());
    context.fillPath(shape);
    context.endTransparencyLayer();
    context.restore();

    context.save();
    gfx::Path outside = gfx::Path::withRect({0, 0, size.width, size.height});
    outside.append(shape);
    outside.usesEvenOddFillRule = true;
    context.clipToPath(outside);
    context.setShadow({0, 1.5}, 3, gfx::Color::fromWhite(0, 0.32));
    context.beginTransparencyLayer();
    context.setFillColor(gfx::Color::fromWhite(0.7));
    context.fillPath(shape);
    context.endTransparencyLayer();
    context.restore();
}

} // namespace

std::shared_ptr<gfx::Image> QVTextMagnifier::caretCoverImage() {
    static const std::shared_ptr<gfx::Image> image = [] {
        const double s = QVScreenScale();
        const gfx::Size size{kCoverCaretSide, kCoverCaretSide};
        gfx::ImageContext canvas(size, false, s);
        if (!canvas.isValid()) return std::shared_ptr<gfx::Image>();
        auto& context = canvas.context();
        const gfx::Path lens = gfx::Path::withOvalInRect({7, 7, kCoverCaretSide - 14, kCoverCaretSide - 14});
        coverShadows(context, lens, size);
        const double from = coverPixelMiddle(7, s), to = coverPixelMiddle(kCoverCaretSide - 7, s);
        gfx::Path hairline = gfx::Path::withOvalInRect({from, from, to - from, to - from});
        hairline.lineWidth = 1 / s;
        context.setStrokeColor(gfx::Color::fromWhite(0.6));
        context.strokePath(hairline);
        return canvas.image();
    }();
    return image;
}

std::shared_ptr<gfx::Image> QVTextMagnifier::rangedCoverImage() {
    static const std::shared_ptr<gfx::Image> image = [] {
        const double s = QVScreenScale();
        const gfx::Size size{kCoverRangedWidth, kCoverRangedHeight};
        gfx::ImageContext canvas(size, false, s);
        if (!canvas.isValid()) return std::shared_ptr<gfx::Image>();
        auto& context = canvas.context();
        const double p = coverPixelMiddle(6, s);
        const double right = kCoverRangedWidth - p;
        const double bottom = p + 32;
        gfx::Path bubble;
        bubble.moveTo({p + 6, p});
        bubble.lineTo({right - 6, p});
        bubble.quadCurveTo({right, p + 6}, {right, p});
        bubble.lineTo({right, 32});
        bubble.curveTo({right - 6, bottom}, {right, bottom}, {right - 6, bottom});
        bubble.lineTo({84.5, bottom});
        bubble.lineTo({70.5, bottom + 14});
        bubble.lineTo({56.5, bottom});
        bubble.lineTo({p + 6, bottom});
        bubble.quadCurveTo({p, 32}, {p, bottom});
        bubble.lineTo({p, p + 6});
        bubble.quadCurveTo({p + 6, p}, {p, p});
        bubble.closePath();
        coverShadows(context, bubble, size);

        // The pointer is filled so the photograph's edge does not show through it.
        const double pointerTop = std::floor(p * s) / s + 32;
        gfx::Path pointer;
        pointer.moveTo({56.5, pointerTop});
        pointer.lineTo({84.5, pointerTop});
        pointer.lineTo({70.5, bottom + 14});
        pointer.closePath();
        context.setFillColor(gfx::Color::fromWhite(1, 0.95));
        context.fillPath(pointer);

        bubble.lineWidth = 1 / s;
        context.setStrokeColor(gfx::Color::fromWhite(0.6));
        context.strokePath(bubble);
        return canvas.image();
    }();
    return image;
}
