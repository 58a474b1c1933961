#include "app/Shell/QVBarTint.h"

#include <algorithm>

double qvBarTintMinOpacityForValue(double value) { return (0.4 - value * 0.4) / (value * 0.6 + 0.4); }

double qvBarTintConvertValue(double value, double opacity) {
    return value * 0.6 + value * 0.4 / opacity - 0.4 / opacity + 0.4;
}

QVBarTint qvBarTintFor(const gfx::Color& wanted) {
    QVBarTint tint;
    const double least = std::min({wanted.red, wanted.green, wanted.blue});
    if (qvBarTintConvertValue(least, tint.opacity) < 0) tint.opacity = qvBarTintMinOpacityForValue(least);
    auto convert = [&](double v) { return std::clamp(qvBarTintConvertValue(v, tint.opacity), 0.0, 1.0); };
    tint.color = gfx::Color(convert(wanted.red), convert(wanted.green), convert(wanted.blue), wanted.alpha);
    return tint;
}
