#include "app/UserCards/QVFollowLookButton.h"

#include <utility>

#include "app/Tools/Category/ImageResource.h"
#include "app/UserCards/UserCardsText.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"

QVFollowLookButton::QVFollowLookButton(const gfx::Rect& frame) : ui::Button(ui::ButtonType::Custom, frame) {
    titleLabel()->setFont(typeset::Font::systemFont(14));
    followTitle = userCardsLocalized("关注");
    followedTitle = userCardsLocalized("取消关注");
    followBackgroundImage = cappedBackground("button_background_#0AABD1");
    followedBackgroundImage = cappedBackground("button_background_#E8E8E8");
    followImage = ImageResource::QVImageNamed("button_follow");
    followedImage = ImageResource::QVImageNamed("button_followed");
    setImageEdgeInsets({0, 0, 0, 5});
}

std::shared_ptr<gfx::Image> QVFollowLookButton::cappedBackground(const char* name) {
    auto image = ImageResource::QVImageNamed(name);
    return image ? image->resizableImage({20, 20, 20, 20}) : nullptr;
}

void QVFollowLookButton::layoutSubviews() {
    if (std::exchange(lookDirty_, false)) {
        setTitle(followed_ ? followedTitle : followTitle);
        setTitleColor(followed_ ? followedTitleColor : followTitleColor);
        setImage(followed_ ? followedImage : followImage);
        setBackgroundImage(followed_ ? followedBackgroundImage : followBackgroundImage);
    }
    ui::Button::layoutSubviews();
}
