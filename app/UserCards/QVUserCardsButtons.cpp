#include "app/UserCards/QVUserCardsButtons.h"

#include "app/Tools/Category/ImageResource.h"
#include "app/UserCards/UserCardsText.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<gfx::Image> olderCardCapped(const char* name) {
    auto image = ImageResource::QVImageNamed(name);
    return image ? image->resizableImage({20, 20, 20, 20}) : nullptr;
}

} // namespace

std::shared_ptr<QVFollowButton> QVFollowButton::create(const gfx::Rect& frame) {
    return std::make_shared<QVFollowButton>(frame);
}

QVFollowButton::QVFollowButton(const gfx::Rect& frame) : ui::Button(ui::ButtonType::Custom, frame) {
    titleLabel()->setFont(typeset::Font::systemFont(14));
    followTitle = userCardsLocalized("关注");
    followTitleColor = gfx::Color::whiteColor();
    followedTitle = userCardsLocalized("取消关注");
    followedTitleColor = gfx::Color::grayColor();
    followBackgroundImage = olderCardCapped("button_background_#0AABD1");
    followedBackgroundImage = olderCardCapped("button_background_#E8E8E8");
    followImage = ImageResource::QVImageNamed("button_follow");
    followedImage = ImageResource::QVImageNamed("button_followed");
    setImageEdgeInsets({0, 0, 0, 5});
}

void QVFollowButton::setFollowed(bool followed) {
    if (followed == followed_) return;
    followed_ = followed;
    lookDirty_ = true;
    ++stateLayouts_;
    setNeedsLayout();
}

void QVFollowButton::layoutSubviews() {
    // The state's look goes on before the button lays out its parts.
    if (std::exchange(lookDirty_, false)) {
        setTitle(followed_ ? followedTitle : followTitle);
        setTitleColor(followed_ ? followedTitleColor : followTitleColor);
        setImage(followed_ ? followedImage : followImage);
        setBackgroundImage(followed_ ? followedBackgroundImage : followBackgroundImage);
    }
    ui::Button::layoutSubviews();
}

std::shared_ptr<QVGotoSiteButton> QVGotoSiteButton::create(const gfx::Rect& frame) {
    return std::make_shared<QVGotoSiteButton>(frame);
}

QVGotoSiteButton::QVGotoSiteButton(const gfx::Rect& frame) : ui::Button(ui::ButtonType::System, frame) {
    liveingTitleColor = gfx::Color::fromRgb(0x66C6E0);
    unliveingTitleColor = gfx::Color::fromRgb(0x66C6E0);
    liveingTitle = userCardsLocalized("正在直播>");
    unliveingTitle = userCardsLocalized("去TA的直播间>");
    setTitleColor(gfx::Color::grayColor(), ui::ControlState::Disabled);
}

void QVGotoSiteButton::setLiveing(bool liveing) {
    if (liveing == liveing_) return;
    liveing_ = liveing;
    lookDirty_ = true;
    setNeedsLayout();
}

void QVGotoSiteButton::setIsCurrentPodcast(bool current) {
    isCurrentPodcast_ = current;
    lookDirty_ = true;
    setNeedsLayout();
}

void QVGotoSiteButton::layoutSubviews() {
    if (std::exchange(lookDirty_, false)) {
        titleLabel()->setFont(typeset::Font::systemFont(12));
        std::string title = liveing_ ? liveingTitle : unliveingTitle;
        gfx::Color color = liveing_ ? liveingTitleColor : unliveingTitleColor;
        if (isCurrentPodcast_) {
            title = userCardsLocalized("该播客为本频道主播");
            color = gfx::Color::grayColor();
        }
        setTitle(title);
        setTitleColor(color);
        setImage(liveing_ ? liveingImage : unliveingImage);
        setBackgroundImage(liveing_ ? liveingBackgroundImage : unliveingBackgroundImage);
    }
    ui::Button::layoutSubviews();
}
