#include "app/UserCards/QVUCFollowButton.h"

#include "app/Tools/Category/ImageResource.h"
#include "app/UserCards/UserCardsText.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<gfx::Image> capped(const char* name) {
    auto image = ImageResource::QVImageNamed(name);
    return image ? image->resizableImage({20, 20, 20, 20}) : nullptr;
}

} // namespace

std::shared_ptr<QVUCFollowButton> QVUCFollowButton::create(const gfx::Rect& frame) {
    return std::make_shared<QVUCFollowButton>(frame);
}

QVUCFollowButton::QVUCFollowButton(const gfx::Rect& frame) : ui::Button(ui::ButtonType::Custom, frame) { commonSetUp(); }

std::shared_ptr<gfx::Image> QVUCFollowButton::_followBackgroundImage() { return capped("button_background_#0AABD1"); }
std::shared_ptr<gfx::Image> QVUCFollowButton::_followedBackgroundImage() { return capped("button_background_#E8E8E8"); }

void QVUCFollowButton::commonSetUp() {
    setAdjustsImageWhenHighlighted(false);
    titleLabel()->setFont(typeset::Font::systemFont(14));
    followTitle = userCardsLocalized("关注");
    followTitleColor = gfx::Color::whiteColor();
    followedTitle = userCardsLocalized("取消关注");
    followedTitleColor = gfx::Color::grayColor();
    followBackgroundImage = _followBackgroundImage();
    followedBackgroundImage = _followedBackgroundImage();
    followImage = ImageResource::QVImageNamed("button_follow");
    followedImage = ImageResource::QVImageNamed("button_followed");
    setImageEdgeInsets({0, 0, 0, 5});
    followed_ = false;
    setNeedsLookUpdate();
}

void QVUCFollowButton::setFollowed(bool followed) {
    followed_ = followed;
    setNeedsLookUpdate();
}

void QVUCFollowButton::layoutSubviews() {
    // The state's look goes on before the button lays its parts out (once per change:
    // setting it asks for another pass).
    if (lookDirty_) {
        lookDirty_ = false;
    setTitleColor(followed_ ? followedTitleColor : followTitleColor);
    setTitle(followed_ ? followedTitle : followTitle);
    setBackgroundImage(followed_ ? followedBackgroundImage : followBackgroundImage);
    setImage(followed_ ? followedImage : followImage);
    }
    ui::Button::layoutSubviews();
}
