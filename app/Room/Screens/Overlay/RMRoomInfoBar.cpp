#include "app/Room/Screens/Overlay/RMRoomInfoBar.h"

#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/NumberQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kInfoBarAvatar = 36;
constexpr double kInfoBarButton = 36;
constexpr double kInfoBarFollowWidth = 44;
constexpr double kInfoBarTextWidth = 96;

// A button of the bar whose tap runs one of the bar's blocks, the bar held weakly.
std::shared_ptr<ui::Button> infoBarButton(const std::shared_ptr<ui::Button>& button, std::weak_ptr<RMRoomInfoBar> bar,
                                          std::function<void()> RMRoomInfoBar::*block) {
    button->addHandler(ui::ControlEvent::TouchUpInside, [bar, block](ui::Control&) {
        auto strong = bar.lock();
        if (strong && (*strong).*block) ((*strong).*block)();
    });
    return button;
}

std::shared_ptr<ui::Button> infoBarImageButton(const char* key) {
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, kInfoBarButton, kInfoBarButton});
    button->setImage(ImageResource::imageForKey(key));
    return button;
}

} // namespace

std::shared_ptr<RMRoomInfoBar> RMRoomInfoBar::create(double width, bool isRecord) {
    auto bar = std::make_shared<RMRoomInfoBar>(width, isRecord);
    bar->build();
    return bar;
}

RMRoomInfoBar::RMRoomInfoBar(double width, bool isRecord) : ui::View({0, kTop, width, kHeight}), isRecord_(isRecord) {}

void RMRoomInfoBar::build() {
    std::weak_ptr<RMRoomInfoBar> weak = std::static_pointer_cast<RMRoomInfoBar>(self());
    plate_ = ui::View::create({6, 2, kInfoBarAvatar + kInfoBarTextWidth + 12, kHeight - 4});
    plate_->setBackgroundColor(gfx::Color::blackColor().withAlpha(0.3));
    plate_->setCornerRadius((kHeight - 4) / 2);
    addSubview(plate_);

    avatarView_ = QVWebImageView::create({2, 2, kInfoBarAvatar, kInfoBarAvatar});
    avatarView_->setCornerRadius(kInfoBarAvatar / 2);
    avatarView_->setClipsToBounds(true);
    avatarView_->setPlaceHolderImage(ImageResource::imageForKey("morenFace"));
    avatarView_->setUserInteractionEnabled(true);
    plate_->addSubview(avatarView_);
    // The avatar answers through an invisible button over it.
    plate_->addSubview(infoBarButton(ui::Button::create(ui::ButtonType::Custom, avatarView_->frame()), weak,
                                     &RMRoomInfoBar::didTapAvatar));

    nameLabel_ = ui::Label::create({kInfoBarAvatar + 8, 3, kInfoBarTextWidth, 18});
    nameLabel_->setFont(typeset::Font::boldSystemFont(13));
    nameLabel_->setTextColor(gfx::Color::whiteColor());
    plate_->addSubview(nameLabel_);
    countLabel_ = ui::Label::create({kInfoBarAvatar + 8, 21, kInfoBarTextWidth, 15});
    countLabel_->setFont(typeset::Font::systemFont(11));
    countLabel_->setTextColor(gfx::Color::whiteColor().withAlpha(0.85));
    plate_->addSubview(countLabel_);

    followButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, kInfoBarFollowWidth, 26});
    followButton_->setTitle(std::string(kFollowTitle));
    followButton_->setTitleColor(gfx::Color::whiteColor());
    followButton_->titleLabel()->setFont(typeset::Font::boldSystemFont(13));
    followButton_->setBackgroundColor(QVColorFromHex(0xFF6178));
    followButton_->setCornerRadius(13);
    infoBarButton(followButton_, weak, &RMRoomInfoBar::didTapFollow);
    addSubview(followButton_);

    moreButton_ = infoBarButton(infoBarImageButton("room_more"), weak, &RMRoomInfoBar::didTapMore);
    closeButton_ = infoBarButton(infoBarImageButton("room_close"), weak, &RMRoomInfoBar::didTapClose);
    // The anchor has nothing to report in the own room.
    moreButton_->setHidden(isRecord_);
    addSubview(moreButton_);
    addSubview(closeButton_);
    updateFollowButton();
}

void RMRoomInfoBar::setRoom(const std::shared_ptr<RoomObject>& room) {
    hasRoom_ = room != nullptr;
    if (room) {
        auto anchor = room->anchorObject;
        nameLabel_->setText(anchor && anchor->nickName ? anchor->nickName->utf8() : std::string());
        if (anchor && anchor->headUrl) avatarView_->setImageWithURL(anchor->headUrl->utf8());
        countLabel_->setText(NumberQVAdd::wrappedDescription(*base::Number::make(static_cast<long long>(room->onlineNum))));
        followed_ = room->isAttention();
    }
    updateFollowButton();
}

void RMRoomInfoBar::setUserCount(const base::Number& count) { countLabel_->setText(NumberQVAdd::wrappedDescription(count)); }

void RMRoomInfoBar::setFollowed(bool followed) {
    followed_ = followed;
    updateFollowButton();
}

void RMRoomInfoBar::updateFollowButton() {
    followButton_->setHidden(isRecord_ || !hasRoom_ || followed_);
    setNeedsLayout();
}

void RMRoomInfoBar::layoutSubviews() {
    const double width = bounds().width();
    const double plateWidth = kInfoBarAvatar + kInfoBarTextWidth + 12;
    plate_->setFrame({6, 2, plateWidth, kHeight - 4});
    followButton_->setFrame({6 + plateWidth + 6, (kHeight - 26) / 2, kInfoBarFollowWidth, 26});
    closeButton_->setFrame({width - kInfoBarButton - 6, (kHeight - kInfoBarButton) / 2, kInfoBarButton, kInfoBarButton});
    moreButton_->setFrame({width - 2 * kInfoBarButton - 12, (kHeight - kInfoBarButton) / 2, kInfoBarButton, kInfoBarButton});
}
