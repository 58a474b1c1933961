#pragma once
// Small builders shared by the honor roll's and the guardian sheet's views.

#include <memory>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/Label.h"

namespace gfx {
class Image;
}
namespace ui {
class Button;
}
class QVWebImageView;

namespace honor_look {

std::shared_ptr<ui::Label> label(double fontSize, const gfx::Color& color,
                                 ui::TextAlignment alignment = ui::TextAlignment::Left);
// A custom button with a title in the system font.
std::shared_ptr<ui::Button> button(const std::string& title, double fontSize);
// A 1-point line along the bottom of `bounds`.
void drawBottomLine(gfx::Context& context, const gfx::Rect& bounds, const gfx::Color& color, double height = 1);

// Has the view show its loaded pictures drawn once, round, at its own size
// and the screen's scale: a list scrolling past avatars then composites them
// without scaling or clipping every frame.
void drawAvatarsAtViewSize(QVWebImageView& view);

} // namespace honor_look
