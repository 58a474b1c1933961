#include "app/Room/Guardian/Views/HonorLook.h"

#include "platform/gfx/Context.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"

namespace honor_look {

std::shared_ptr<ui::Label> label(double fontSize, const gfx::Color& color, ui::TextAlignment alignment) {
    auto made = ui::Label::create({});
    made->setFont(typeset::Font::systemFont(fontSize));
    made->setTextColor(color);
    made->setTextAlignment(alignment);
    made->setUserInteractionEnabled(false);
    return made;
}

std::shared_ptr<ui::Button> button(const std::string& title, double fontSize) {
    auto made = ui::Button::create(ui::ButtonType::Custom, {});
    made->setTitle(title);
    made->titleLabel()->setFont(typeset::Font::systemFont(fontSize));
    return made;
}

void drawBottomLine(gfx::Context& context, const gfx::Rect& bounds, const gfx::Color& color, double height) {
    context.setFillColor(color);
    context.fillRect({bounds.minX(), bounds.maxY() - height, bounds.width(), height});
}

} // namespace honor_look
