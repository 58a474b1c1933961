#pragma once

#include "platform/gfx/Rect.h"

namespace ui {

// The phone screen the window imitates: its size in points and pixels per
// point, as the device settings say at the moment of asking.
class Screen {
public:
    static Screen& main();

    gfx::Rect bounds() const;
    double scale() const;
    // Whole pixels: points × scale, rounded up.
    int pixelWidth() const;
    int pixelHeight() const;
};

} // namespace ui
