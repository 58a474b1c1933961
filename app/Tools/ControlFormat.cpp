#include "app/Tools/ControlFormat.h"

#include "platform/gfx/Path.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeView.h"

std::shared_ptr<ui::Button> ControlFormat::createButtonWithFrame(const gfx::Rect& frame, const std::string& title) {
    return createButtonWithFrame(frame, title, ui::ButtonType::System, std::nullopt);
}

std::shared_ptr<ui::Button> ControlFormat::createButtonWithFrame(const gfx::Rect& frame, const std::string& title,
                                                                 ui::ButtonType type) {
    return createButtonWithFrame(frame, title, type, std::nullopt);
}

std::shared_ptr<ui::Button> ControlFormat::createButtonWithFrame(const gfx::Rect& frame, const std::string& title,
                                                                 ui::ButtonType type,
                                                                 std::optional<gfx::Color> titleColor) {
    auto button = ui::Button::create(type, frame);
    button->setTitle(title, ui::ControlState::Normal);
    if (titleColor) button->setTitleColor(*titleColor, ui::ControlState::Normal);
    return button;
}

std::shared_ptr<ui::Label> ControlFormat::createLabelWithFrame(const gfx::Rect& frame, const std::string& text) {
    return createLabelWithFrame(frame, text, 0, std::nullopt);
}

std::shared_ptr<ui::Label> ControlFormat::createLabelWithFrame(const gfx::Rect& frame, const std::string& text,
                                                               double fontSize) {
    return createLabelWithFrame(frame, text, fontSize, std::nullopt);
}

std::shared_ptr<ui::Label> ControlFormat::createLabelWithFrame(const gfx::Rect& frame, const std::string& text,
                                                               double fontSize, std::optional<gfx::Color> textColor) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    if (textColor) label->setTextColor(*textColor);
    if (fontSize != 0) label->setFont(typeset::Font::systemFont(fontSize));
    return label;
}

std::shared_ptr<ui::Label> ControlFormat::createLabelWithFrameAndRectCorner(const gfx::Rect& frame, unsigned corners) {
    auto label = ui::Label::create(frame);
    auto mask = ui::ShapeView::create(label->bounds());
    mask->setPath(gfx::Path::withRoundedRect(label->bounds(), corners, gfx::Size(10, 10)));
    label->setMaskView(mask);
    return label;
}

gfx::Color ControlFormat::getRGBColorWithRed(double red, double green, double blue) {
    return gfx::Color(red / 255, green / 255, blue / 255, 1);
}
