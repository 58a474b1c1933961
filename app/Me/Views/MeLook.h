#pragma once

// The Me screens' colours, given as the hexadecimal texts of their designs.

#include <string_view>

#include "app/Tools/Category/ColorQVAdd.h"
#include "platform/gfx/Color.h"

inline gfx::Color meColor(std::string_view hexText) {
    return ColorQVAdd::colorWithHexString(hexText).value_or(gfx::Color::clearColor());
}

#include "platform/ui/Label.h"

// Sizes a one-line label to its whole text, whatever its frame was before.
inline void meFit(ui::Label& label) {
    gfx::Rect frame = label.frame();
    frame.size = label.sizeThatFits({0, 0});
    label.setFrame(frame);
}
