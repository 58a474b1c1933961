#pragma once

// Small makers the red-packet views share: labels, the close, grab and
// details buttons, and a bold number that shrinks to fit its width. Main
// thread.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/ui/Label.h"

namespace ui {
class Button;
}

namespace red_envelope_look {

inline constexpr double kEnvelopeSide = 250;
inline constexpr std::uint32_t kNumberColor = 0xFFF75C;
inline constexpr std::uint32_t kDetailTitleColor = 0xFFF74C;
inline constexpr const char* kDetailTitle = "查看领取详情 >";

std::shared_ptr<ui::Label> label(const gfx::Rect& frame, double fontSize, const gfx::Color& color,
                                 ui::TextAlignment alignment = ui::TextAlignment::Center, bool bold = false);
// "hongbao_cancel", its image centred.
std::shared_ptr<ui::Button> closeButton(const gfx::Rect& frame);
// "btn_rob_normal" and, highlighted, "btn_rob_pressed".
std::shared_ptr<ui::Button> grabButton(const gfx::Rect& frame);
// "查看领取详情 >" in system font 10.
std::shared_ptr<ui::Button> detailButton(const gfx::Rect& frame);
// The label's text in a bold system font of `size`, smaller when the text
// would not fit the label's width.
void setShrinkingBoldText(ui::Label& label, const std::string& text, double size);

} // namespace red_envelope_look
