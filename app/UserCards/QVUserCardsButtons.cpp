#include "app/UserCards/QVUserCardsButtons.h"

#include "app/Tools/Category/ImageResource.h"
#include "app/UserCards/UserCardsText.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"

std::shared_ptr<QVFollowButton> QVFollowButton::create(const gfx::Rect& frame) {
    return std::make_shared<QVFollowButton>(frame);
}

QVFollowButton::QVFollowButton(const gfx::Rect& frame) : QVFollowLookButton(frame) {}

void QVFollowButton::setFollowed(bool followed) {
    if (followed == isFollowed()) return;
    ++stateLayouts_;
    showFollowed(followed);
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
