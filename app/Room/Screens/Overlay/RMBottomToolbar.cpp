#include "app/Room/Screens/Overlay/RMBottomToolbar.h"

#include "app/NetWork/UserGlobalSetting.h"
#include "app/Room/Screens/Overlay/RMItemsSlot.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kToolbarMargin = 10;
constexpr double kToolbarGap = 8;
constexpr double kToolbarSpot = 8;
constexpr double kToolbarEndLiveWidth = 76;
constexpr std::uint64_t kToolbarPhoneRoomType = 8;

} // namespace

std::shared_ptr<RMBottomToolbar> RMBottomToolbar::create(double width, std::uint64_t roomType, bool isRecord) {
    auto bar = std::make_shared<RMBottomToolbar>(width, roomType, isRecord);
    bar->build();
    return bar;
}

RMBottomToolbar::RMBottomToolbar(double width, std::uint64_t roomType, bool isRecord)
    : ui::View({0, 0, width, kHeight}), roomType_(roomType), isRecord_(isRecord) {}

std::shared_ptr<ui::Button> RMBottomToolbar::makeButton(const char* imageKey,
                                                         std::function<void()> RMBottomToolbar::*block) {
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, kButtonSize, kButtonSize});
    if (imageKey) button->setImage(ImageResource::imageForKey(imageKey));
    if (block) {
        std::weak_ptr<RMBottomToolbar> weak = std::static_pointer_cast<RMBottomToolbar>(self());
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak, block](ui::Control&) {
            auto bar = weak.lock();
            if (bar && (*bar).*block) ((*bar).*block)();
        });
    }
    addSubview(button);
    return button;
}

void RMBottomToolbar::build() {
    chatButton_ = makeButton("room_chat", &RMBottomToolbar::didTapChat);
    shareButton_ = makeButton("room_share", &RMBottomToolbar::didTapShare);
    if (isRecord_) {
        flipButton_ = makeButton("room_flip", &RMBottomToolbar::didTapFlip);
        beautyButton_ = makeButton("room_beauty", &RMBottomToolbar::didTapBeauty);
        endLiveButton_ = makeButton(nullptr, &RMBottomToolbar::didTapEndLive);
        endLiveButton_->setTitle(std::string(kEndLiveTitle));
        endLiveButton_->setTitleColor(gfx::Color::whiteColor());
        endLiveButton_->titleLabel()->setFont(typeset::Font::boldSystemFont(13));
        endLiveButton_->setBackgroundColor(QVColorFromHex(0xFF6178));
        endLiveButton_->setCornerRadius(15);
        endLiveButton_->setFrame({0, 0, kToolbarEndLiveWidth, 30});
    } else {
        redPackSlot_ = RMItemsSlot::create("RMItemsRedPackHost", {0, 0, kButtonSize, kButtonSize});
        addSubview(redPackSlot_);
        giftButton_ = makeButton("room_gift", &RMBottomToolbar::didTapGift);
        if (roomType_ == kToolbarPhoneRoomType) {
            starSlot_ = RMItemsSlot::create("RMStarView", {0, 0, 44, 44});
            addSubview(starSlot_);
            likeButton_ = makeButton("room_like", nullptr);
            std::weak_ptr<RMBottomToolbar> weak = std::static_pointer_cast<RMBottomToolbar>(self());
            likeButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
                if (auto bar = weak.lock()) bar->tapLike();
            });
            likeSpot_ = ui::View::create({kButtonSize - kToolbarSpot, 0, kToolbarSpot, kToolbarSpot});
            likeSpot_->setBackgroundColor(QVColorFromHex(0xFA1A33));
            likeSpot_->setCornerRadius(kToolbarSpot / 2);
            likeSpot_->setUserInteractionEnabled(false);
            likeSpot_->setHidden(UserGlobalSetting::hadFirstFlowing());
            likeButton_->addSubview(likeSpot_);
        }
    }
    reloadSwitches();
}

// The spot marks the like button until the first like ever.
void RMBottomToolbar::tapLike() {
    if (likeSpot_ && !likeSpot_->hidden()) {
        UserGlobalSetting::setFirstFlowing();
        likeSpot_->setHidden(true);
    }
    if (didTapLike) didTapLike();
}

void RMBottomToolbar::reloadSwitches() {
    if (redPackSlot_) redPackSlot_->setHidden(UserGlobalSetting::getLiveRedpack());
    if (giftButton_) giftButton_->setHidden(UserGlobalSetting::getLiveGift());
    setNeedsLayout();
}

void RMBottomToolbar::layoutSubviews() {
    const double height = bounds().height();
    chatButton_->setFrame({kToolbarMargin, (height - kButtonSize) / 2, kButtonSize, kButtonSize});
    // The right side, from the right edge leftwards, skipping what is hidden.
    std::vector<std::shared_ptr<ui::View>> right;
    if (isRecord_) {
        right = {endLiveButton_, beautyButton_, flipButton_, shareButton_};
    } else {
        if (likeButton_) right.push_back(likeButton_);
        if (starSlot_) right.push_back(starSlot_);
        right.insert(right.end(), {giftButton_, redPackSlot_, shareButton_});
    }
    double x = bounds().width() - kToolbarMargin;
    for (const auto& view : right) {
        // An empty slot keeps no room in the bar.
        auto slot = std::dynamic_pointer_cast<RMItemsSlot>(view);
        if (!view || view->hidden() || (slot && slot->isEmpty())) continue;
        const gfx::Size size = view->bounds().size;
        x -= size.width;
        view->setFrame({x, (height - size.height) / 2, size.width, size.height});
        x -= kToolbarGap;
    }
}
