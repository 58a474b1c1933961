#include "app/UserCards/QVUCBlockButton.h"

#include "app/Tools/Category/ImageResource.h"
#include "platform/gfx/Image.h"

std::shared_ptr<_QVUCBlockButton> _QVUCBlockButton::create(const gfx::Rect& frame) {
    return std::make_shared<_QVUCBlockButton>(frame);
}

_QVUCBlockButton::_QVUCBlockButton(const gfx::Rect& frame) : ui::Button(ui::ButtonType::Custom, frame) {
    blockImage = _blockImage();
    blockedImage = _blockedImage();
    setNeedsLookUpdate();
}

std::shared_ptr<gfx::Image> _QVUCBlockButton::_blockImage() {
    return ImageResource::imageNamed("QVUserCardsKit.bundle/btn_img_block");
}
std::shared_ptr<gfx::Image> _QVUCBlockButton::_blockedImage() {
    return ImageResource::imageNamed("QVUserCardsKit.bundle/btn_img_blocked");
}

void _QVUCBlockButton::setBlocking(bool blocking) {
    if (blocking == blocking_) return;
    blocking_ = blocking;
    ++stateLayouts_;
    setNeedsLookUpdate();
}

void _QVUCBlockButton::layoutSubviews() {
    // The state's look goes on before the button lays its parts out (once per change:
    // setting it asks for another pass).
    if (lookDirty_) {
        lookDirty_ = false;
    setBackgroundImage(blocking_ ? blockedBackgroundImage : blockBackgroundImage);
    setTitle(blocking_ ? blockedTitle : blockTitle);
    setTitleColor(blocking_ ? blockedTitleColor : blockTitleColor);
    setImage(blocking_ ? blockedImage : blockImage);
    }
    ui::Button::layoutSubviews();
}
