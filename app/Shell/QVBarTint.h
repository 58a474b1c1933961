#pragma once

// The arithmetic that makes a translucent bar show a wanted colour: the bar
// is drawn at 0.6 of the colour over what lies beneath, plus a colour layer of
// some opacity; these pick that opacity and the layer's components.

#include "platform/gfx/Color.h"

// (0.4 - 0.4v) / (0.6v + 0.4): the least opacity that keeps v reachable.
double qvBarTintMinOpacityForValue(double value);
// v·0.6 + v·0.4/o − 0.4/o + 0.4.
double qvBarTintConvertValue(double value, double opacity);

struct QVBarTint {
    double opacity = 0.4;
    gfx::Color color;  // the converted components, clamped, with the wanted alpha
};
// Opacity 0.4 unless the smallest component would then go negative.
QVBarTint qvBarTintFor(const gfx::Color& wanted);
