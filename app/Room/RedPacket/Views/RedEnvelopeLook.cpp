#include "app/Room/RedPacket/Views/RedEnvelopeLook.h"

#include <algorithm>

#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace red_envelope_look {

std::shared_ptr<ui::Label> label(const gfx::Rect& frame, double fontSize, const gfx::Color& color,
                                 ui::TextAlignment alignment, bool bold) {
    auto made = ui::Label::create(frame);
    made->setFont(bold ? typeset::Font::boldSystemFont(fontSize) : typeset::Font::systemFont(fontSize));
    made->setTextColor(color);
    made->setTextAlignment(alignment);
    made->setUserInteractionEnabled(false);
    return made;
}

std::shared_ptr<ui::Button> closeButton(const gfx::Rect& frame) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setImage(ImageResource::imageForKey("hongbao_cancel"));
    button->imageView()->setContentMode(ui::ContentMode::Center);
    return button;
}

std::shared_ptr<ui::Button> grabButton(const gfx::Rect& frame) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setImage(ImageResource::imageForKey("btn_rob_normal"));
    button->setImage(ImageResource::imageForKey("btn_rob_pressed"), ui::ControlState::Highlighted);
    return button;
}

std::shared_ptr<ui::Button> detailButton(const gfx::Rect& frame) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(std::string(kDetailTitle));
    button->setTitleColor(QVColorFromHex(kDetailTitleColor));
    button->titleLabel()->setFont(typeset::Font::systemFont(10));
    return button;
}

void setShrinkingBoldText(ui::Label& label, const std::string& text, double size) {
    const double available = label.bounds().width();
    double fitted = size;
    while (fitted > 8 && widthForFont(text, typeset::Font::boldSystemFont(fitted)) > available) fitted -= 2;
    label.setFont(typeset::Font::boldSystemFont(std::max(fitted, 8.0)));
    label.setText(text);
}

} // namespace red_envelope_look
