#pragma once
// One-call factories of the standard controls: buttons, labels, colours.

#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/typeset/TextAttributes.h"
#include "platform/ui/Button.h"

namespace typeset {
class AttributedString;
}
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

    // --- Attributed strings and measuring (ControlFormatText.cpp)

    // A new string: a copy of `prefix` (when given) followed by the text with the attributes.
    static std::shared_ptr<typeset::AttributedString> createAttrStrWithString(
        const std::string& text, const typeset::TextAttributes& attributes,
        const std::shared_ptr<const typeset::AttributedString>& prefix = nullptr);
    // The same with the system font of the size and the colour; a missing
    // colour leaves the colour out (and asserts in debug builds).
    static std::shared_ptr<typeset::AttributedString> createAttrStrWithString(
        const std::string& text, double fontSize, std::optional<gfx::Color> color,
        const std::shared_ptr<const typeset::AttributedString>& prefix = nullptr);
    // The first text in its size and colour followed by the second in its own.
    static std::shared_ptr<typeset::AttributedString> getAttributedStringWithFirstStr(
        const std::string& first, double firstSize, std::optional<gfx::Color> firstColor, const std::string& second,
        double secondSize, std::optional<gfx::Color> secondColor);
    // The text struck through once over its whole length in light grey.
    static std::shared_ptr<typeset::AttributedString> getDeleteLineLableWithStr(const std::string& text);
    // The size of the text in the system font of the size, in a box of the
    // width x 999 points (line-fragment origin, font leading, last line truncated).
    static gfx::Size currentSize(const std::string& text, double fontSize, double width);
    // The same with the paragraph's line spacing in a box of unbounded height;
    // the zero size for an empty text.
    static gfx::Size currentSizeWithParagraph(const std::string& text, double fontSize, double width,
                                              double lineSpacing);
};
