// The two blur families of the image category.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/QVImageContext.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Filters.h"
#include "platform/gfx/Image.h"

namespace {

constexpr double kBlurEpsilon = 1.1920928955078125e-7;

void fillTint(gfx::Context& context, const gfx::Rect& rect, const gfx::Color& tint, double alpha, gfx::BlendMode mode) {
    context.save();
    context.setBlendMode(mode);
    context.setFillColor(tint.withAlpha(alpha));
    context.fillRect(rect);
    context.restore();
}

// The tint with its alpha replaced (greys and colours alike keep their components).
gfx::Color withTintAlpha(const gfx::Color& color, double alpha) { return color.withAlpha(alpha); }

} // namespace

ImageQVAdd::BlurPlan ImageQVAdd::blurPlan(double radius, double scale) {
    double r = radius * scale;
    if (r - 2 < kBlurEpsilon) r = 2;
    int box = static_cast<int>(std::floor((r * 3 * std::sqrt(2 * std::numbers::pi) / 4 + 0.5) / 2));
    box |= 1;
    const double scaled = radius * scale;
    const int passes = scaled < 0.5 ? 1 : scaled < 1.5 ? 2 : 3;
    return {r, box, passes};
}

std::array<std::int16_t, 16> ImageQVAdd::saturationMatrix(double s) {
    const double weights[16] = {
        0.0722 + 0.9278 * s, 0.0722 - 0.0722 * s, 0.0722 - 0.0722 * s, 0,
        0.7152 - 0.7152 * s, 0.7152 + 0.2848 * s, 0.7152 - 0.7152 * s, 0,
        0.2126 - 0.2126 * s, 0.2126 - 0.2126 * s, 0.2126 + 0.7873 * s, 0,
        0,                   0,                   0,                   1,
    };
    std::array<std::int16_t, 16> matrix{};
    for (int i = 0; i < 16; ++i) matrix[i] = static_cast<std::int16_t>(std::round(weights[i] * 256));
    return matrix;
}

int ImageQVAdd::repeatedBlurBox(double radius, double scale) {
    int box = static_cast<int>(scale * radius);
    if (box % 2 == 0) ++box;
    return box;
}

QVImagePtr ImageQVAdd::imageByGrayscale(const QVImagePtr& image) {
    return imageByBlurRadius(image, 0, std::nullopt, gfx::BlendMode::Normal, 0, nullptr);
}

QVImagePtr ImageQVAdd::imageByBlurSoft(const QVImagePtr& image) {
    return imageByBlurRadius(image, 60, gfx::Color::fromWhite(0.84, 0.36), gfx::BlendMode::Normal, 1.8, nullptr);
}

QVImagePtr ImageQVAdd::imageByBlurLight(const QVImagePtr& image) {
    return imageByBlurRadius(image, 60, gfx::Color::fromWhite(1.0, 0.3), gfx::BlendMode::Normal, 1.8, nullptr);
}

QVImagePtr ImageQVAdd::imageByBlurExtraLight(const QVImagePtr& image) {
    return imageByBlurRadius(image, 40, gfx::Color::fromWhite(0.97, 0.82), gfx::BlendMode::Normal, 1.8, nullptr);
}

QVImagePtr ImageQVAdd::imageByBlurDark(const QVImagePtr& image) {
    return imageByBlurRadius(image, 40, gfx::Color::fromWhite(0.11, 0.73), gfx::BlendMode::Normal, 1.8, nullptr);
}

QVImagePtr ImageQVAdd::imageByBlurWithTint(const QVImagePtr& image, const gfx::Color& tint) {
    return imageByBlurRadius(image, 20, withTintAlpha(tint, 0.6), gfx::BlendMode::Normal, -1.0, nullptr);
}

QVImagePtr ImageQVAdd::imageByBlurRadius(const QVImagePtr& image, double radius, std::optional<gfx::Color> tint,
                                         gfx::BlendMode tintMode, double saturation, const QVImagePtr& mask) {
    if (!image) return nullptr;
    const gfx::Size size = image->size();
    if (size.width < 1 || size.height < 1) return nullptr;
    auto source = image->sharedBitmap();
    if (!source || source->isEmpty()) return nullptr;
    if (mask && mask->isEmpty()) return nullptr;

    const bool blur = radius > kBlurEpsilon;
    const bool saturate = std::abs(saturation - 1) > kBlurEpsilon;
    std::shared_ptr<const gfx::Bitmap> processed = source;
    if (blur || saturate) {
        const BlurPlan plan = blurPlan(radius, image->scale());
        auto working = std::make_shared<gfx::Bitmap>(blur ? gfx::boxBlur(*source, plan.box, plan.passes) : source->copy());
        if (working->isEmpty()) return nullptr;
        if (saturate) gfx::applyIntegerColorMatrix(*working, saturationMatrix(saturation), 256);
        processed = working;
    }

    const bool tinted = tint && tint->alpha > kBlurEpsilon;
    if (!tinted && !mask) return gfx::Image::withBitmap(processed, 1, image->orientation());

    QVImageContext canvas(size, false, image->scale());
    if (!canvas.isValid()) return nullptr;
    gfx::Context& context = canvas.context();
    const gfx::Rect whole{0, 0, size.width, size.height};
    auto picture = gfx::Image::withBitmap(processed, image->scale(), image->orientation());
    if (mask) {
        // The receiver shows where the mask does not cover.
        image->drawInRect(context, whole);
        context.save();
        context.clipToMask(*mask, whole);
    }
    picture->drawInRect(context, whole);
    if (tinted) fillTint(context, whole, *tint, tint->alpha, tintMode);
    if (mask) context.restore();
    return canvas.image();
}

QVImagePtr ImageQVAdd::blurredImageWithRadius(const QVImagePtr& image, double radius) {
    return blurredImageWithRadius(image, radius, 3, std::nullopt, 0, gfx::BlendMode::Normal);
}

QVImagePtr ImageQVAdd::blurredImageWithRadius(const QVImagePtr& image, double radius, int iterations,
                                              std::optional<gfx::Color> tint, double tintPercent,
                                              gfx::BlendMode mode) {
    if (!image) return nullptr;
    const gfx::Size size = image->size();
    if (static_cast<float>(std::floor(size.width)) * static_cast<float>(std::floor(size.height)) <= 0) return image;
    auto source = image->sharedBitmap();
    if (!source || source->isEmpty()) return image;
    auto working =
        std::make_shared<gfx::Bitmap>(gfx::boxBlur(*source, repeatedBlurBox(radius, image->scale()), iterations));
    if (tint && tint->alpha > 0) {
        gfx::Context context(*working);
        fillTint(context, {0, 0, working->size().width, working->size().height}, *tint, tintPercent, mode);
    }
    working->markDirty();
    return gfx::Image::withBitmap(working, image->scale(), image->orientation());
}
