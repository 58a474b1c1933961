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

#include <algorithm>
#include <memory>
#include <string>

#include "platform/base/String.h"
#include "platform/typeset/Font.h"

// A model's text, "" for none.
inline std::string meText(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : std::string(); }

// A clear label in the system font of `size` and the colour `color`.
inline std::shared_ptr<ui::Label> meLabel(double size, std::string_view color) {
    auto label = ui::Label::create();
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setFont(typeset::Font::systemFont(size));
    label->setTextColor(meColor(color));
    return label;
}

// meFit, then at most `maxWidth` wide.
inline void meFitCapped(ui::Label& label, double maxWidth) {
    meFit(label);
    gfx::Rect frame = label.frame();
    frame.size.width = std::min(frame.size.width, maxWidth);
    label.setFrame(frame);
}

// The no-network message of the Me tab and its lists (full-width comma).
inline constexpr const char* kMeNoNetwork = "网络连接失败，请稍后再试";
