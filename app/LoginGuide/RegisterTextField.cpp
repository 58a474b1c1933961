#include "app/LoginGuide/RegisterTextField.h"

#include "app/Tools/Category/ColorQVAdd.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr std::uint32_t kRegisterFieldCaptionRgb = 0x414141;
constexpr std::uint32_t kRegisterFieldBorderRgb = 0xD1D3D4;
constexpr double kRegisterFieldInset = 10;
constexpr double kRegisterFieldIconSide = 40;
}  // namespace

RegisterTextField::RegisterTextField(const gfx::Rect& frame) : ui::TextField(frame) {}

std::shared_ptr<RegisterTextField> RegisterTextField::create(const gfx::Rect& frame, const std::string& descText,
                                                             const std::string& placeholder) {
    auto field = std::make_shared<RegisterTextField>(frame);
    const double height = frame.height();
    field->installLeftView(kCaptionWidth);
    auto label = ui::Label::create({kRegisterFieldInset, 0, kCaptionWidth - kRegisterFieldInset, height});
    label->setTextColor(QVColorFromHex(kRegisterFieldCaptionRgb));
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setFont(typeset::Font::systemFont(14));
    label->setText(descText);
    field->leftViewContent_->addSubview(label);
    field->descLabel_ = std::move(label);
    field->setPlaceholder(placeholder);
    return field;
}

std::shared_ptr<RegisterTextField> RegisterTextField::create(const gfx::Rect& frame,
                                                             std::shared_ptr<gfx::Image> leftViewImage) {
    auto field = std::make_shared<RegisterTextField>(frame);
    field->installLeftView(kIconContainerWidth);
    // The icon keeps its size in a lower field and overflows the container.
    auto icon = ui::ImageView::create(std::move(leftViewImage));
    icon->setFrame({kRegisterFieldInset, 0, kRegisterFieldIconSide, kRegisterFieldIconSide});
    field->leftViewContent_->addSubview(icon);
    field->leftImageView_ = std::move(icon);
    return field;
}

void RegisterTextField::installLeftView(double width) {
    leftViewContent_ = ui::View::create({0, 0, width, frame().height()});
    leftViewContent_->setBackgroundColor(gfx::Color::clearColor());
    setLeftView(leftViewContent_);
    setLeftViewMode(ui::TextFieldViewMode::Always);
    setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    setBorderWidth(1);
    setBorderColor(QVColorFromHex(kRegisterFieldBorderRgb));
}
