#include "app/Room/Views/QVPresentTextField.h"

namespace {

// An empty strip that holds the text off an edge of the field.
std::shared_ptr<ui::View> presentFieldMargin() {
    auto margin = ui::View::create({0, 0, QVPresentTextField::kInset, 1});
    margin->setUserInteractionEnabled(false);
    return margin;
}

} // namespace

std::shared_ptr<QVPresentTextField> QVPresentTextField::create(const gfx::Rect& frame) {
    return std::make_shared<QVPresentTextField>(frame);
}

QVPresentTextField::QVPresentTextField(const gfx::Rect& frame) : ui::TextField(frame) {
    setLeftView(presentFieldMargin());
    setLeftViewMode(ui::TextFieldViewMode::Always);
    setRightView(presentFieldMargin());
    setRightViewMode(ui::TextFieldViewMode::Always);
}
