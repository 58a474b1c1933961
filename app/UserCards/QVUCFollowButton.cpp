#include "app/UserCards/QVUCFollowButton.h"

std::shared_ptr<QVUCFollowButton> QVUCFollowButton::create(const gfx::Rect& frame) {
    return std::make_shared<QVUCFollowButton>(frame);
}

QVUCFollowButton::QVUCFollowButton(const gfx::Rect& frame) : QVFollowLookButton(frame) {
    setAdjustsImageWhenHighlighted(false);
    setNeedsLookUpdate();
}

std::shared_ptr<gfx::Image> QVUCFollowButton::_followBackgroundImage() {
    return cappedBackground("button_background_#0AABD1");
}
std::shared_ptr<gfx::Image> QVUCFollowButton::_followedBackgroundImage() {
    return cappedBackground("button_background_#E8E8E8");
}
