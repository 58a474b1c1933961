#pragma once
// One-call factories of the standard controls: buttons, labels, colours.

#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/Button.h"

namespace ui {
class Label;
}

class ControlFormat {
public:
    ControlFormat() = delete;

    // A button of the type (System unless given) with the title for the normal
    // state, and the title colour for the normal state only when one is given.
    static std::shared_ptr<ui::Button> createButtonWithFrame(const gfx::Rect& frame, const std::string& title);
    static std::shared_ptr<ui::Button> createButtonWithFrame(const gfx::Rect& frame, const std::string& title,
                                                             ui::ButtonType type);
    static std::shared_ptr<ui::Button> createButtonWithFrame(const gfx::Rect& frame, const std::string& title,
                                                             ui::ButtonType type,
                                                             std::optional<gfx::Color> titleColor);

    // A label with the text; the colour when given; the system font of the size
    // unless the size is 0 (then the label keeps its default font).
    static std::shared_ptr<ui::Label> createLabelWithFrame(const gfx::Rect& frame, const std::string& text);
    static std::shared_ptr<ui::Label> createLabelWithFrame(const gfx::Rect& frame, const std::string& text,
                                                           double fontSize);
    static std::shared_ptr<ui::Label> createLabelWithFrame(const gfx::Rect& frame, const std::string& text,
                                                           double fontSize, std::optional<gfx::Color> textColor);
    // A label masked by a rectangle of its bounds rounded 10 x 10 at the corners
    // in `corners` (gfx::RectCorner bits).
    static std::shared_ptr<ui::Label> createLabelWithFrameAndRectCorner(const gfx::Rect& frame, unsigned corners);

    // An opaque colour of each value / 255.
    static gfx::Color getRGBColorWithRed(double red, double green, double blue);
};
