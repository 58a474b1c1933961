#include "app/FansGroup/Detail/QVFGRewardRankCell.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/FansGroup/Views/QVLollipopSendControl.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/NumberQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

QV_REGISTER_CLASS(QVFGRewardRankCell)
QV_FG_CELL(QVFGRewardRankCell, 7);

namespace {

// Three spaces leave room for the icon; U+2008 (punctuation space) sits
// between the "X" and the number.
constexpr const char* kRankCountPrefix = "   X\u2008";

gfx::Color rankRowHex(std::string_view text) {
    return ColorQVAdd::colorWithHexString(text).value_or(gfx::Color::blackColor());
}

std::string rankRowNumber(std::uint64_t value) {
    return NumberQVAdd::wrappedDescription(*base::Number::make(static_cast<unsigned long long>(value)));
}

std::shared_ptr<ui::TapGestureRecognizer> seatTap(std::weak_ptr<QVFGRewardRankCell> weak, std::size_t index) {
    auto recognizer = std::make_shared<ui::TapGestureRecognizer>();
    recognizer->addHandler([weak, index](ui::GestureRecognizer& gesture) {
        if (gesture.state() != ui::kGestureRecognized) return;
        if (auto cell = weak.lock()) cell->didTapAvatar(index);
    });
    return recognizer;
}

} // namespace

void QVFGRewardRankCell::buildViews() {
    QVFGCell::buildViews();
    auto weak = weakSelf<QVFGRewardRankCell>();
    const double width = screenWidth();
    setFrame({0, 0, width, kRowHeight});
    contentView()->setFrame({0, 0, width, kRowHeight});
    innerView()->setFrame({0, 0, width, kRowHeight - 11});

    const auto titleFont = typeset::Font::systemFont(14);
    const auto dark = rankRowHex("2d2d2d");
    constexpr double kTitleCentreY = 21;
    titleLabel_ = ui::Label::create({12, kTitleCentreY - 10, 100, 20});
    titleLabel_->setFont(titleFont);
    titleLabel_->setTextColor(dark);
    titleLabel_->setBackgroundColor(gfx::Color::clearColor());
    titleLabel_->setText("赞助榜");
    innerView()->addSubview(titleLabel_);

    const double iconLeft = 12 + widthForFont("赞助榜", titleFont) + 2;
    titleIcon_ = ui::ImageView::create(ImageResource::imageForKey("lollipop"));
    titleIcon_->setContentMode(ui::ContentMode::ScaleAspectFit);
    titleIcon_->setFrame({iconLeft, kTitleCentreY - 8, 16, 16});
    innerView()->addSubview(titleIcon_);

    xLabel_ = ui::Label::create({titleIcon_->frame().maxX() + 2, kTitleCentreY - 10, 40, 20});
    xLabel_->setFont(titleFont);
    xLabel_->setTextColor(dark);
    xLabel_->setBackgroundColor(gfx::Color::clearColor());
    xLabel_->setText("x");
    innerView()->addSubview(xLabel_);

    totalLabel_ = ui::Label::create({xLabel_->frame().minX() + 10, kTitleCentreY - 10, 1000, 20});
    totalLabel_->setFont(titleFont);
    totalLabel_->setTextColor(rankRowHex("f07780"));
    totalLabel_->setBackgroundColor(gfx::Color::clearColor());
    innerView()->addSubview(totalLabel_);

    const double gap = (width - static_cast<double>(kSeats) * kAvatarSide) / (static_cast<double>(kSeats) + 1);
    const auto lollipop = ImageResource::imageForKey("lollipop");
    for (std::size_t i = 0; i < kSeats; ++i) {
        auto avatar = QVWebImageView::create(
            {gap + static_cast<double>(i) * (kAvatarSide + gap), 42, kAvatarSide, kAvatarSide});
        avatar->setContentMode(ui::ContentMode::ScaleAspectFill);
        avatar->setClipsToBounds(true);
        avatar->setCornerRadius(kAvatarSide / 2);
        avatar->setBackgroundColor(gfx::Color::fromWhite(0.927));
        avatar->setUserInteractionEnabled(true);
        avatar->addGestureRecognizer(seatTap(weak, i));
        innerView()->addSubview(avatar);
        const double centreX = avatar->center().x;

        auto count = ui::Label::create({0, 0, kAvatarSide + 1, 14});
        count->setBackgroundColor(rankRowHex("0cabd1"));
        count->setClipsToBounds(true);
        count->setCornerRadius(7);
        count->setTextAlignment(ui::TextAlignment::Center);
        count->setFont(typeset::Font::boldSystemFont(12));
        count->setTextColor(gfx::Color::whiteColor());
        count->setCenter({centreX, avatar->frame().maxY() - 3});
        count->setHidden(true);
        innerView()->addSubview(count);

        auto icon = ui::ImageView::create(lollipop);
        icon->setContentMode(ui::ContentMode::ScaleAspectFit);
        icon->setFrame({centreX - 8, count->frame().maxY() - 1.5 - 16, 16, 16});
        icon->setHidden(true);
        innerView()->addSubview(icon);

        const double nameWidth = width * 0.25;
        auto name = ui::Label::create({0, 0, nameWidth, 25});
        name->setCenter({std::floor(centreX), 117});
        name->setTextAlignment(ui::TextAlignment::Center);
        name->setTextColor(rankRowHex("414141"));
        name->setFont(typeset::Font::systemFont(12));
        name->setBackgroundColor(gfx::Color::clearColor());
        name->setUserInteractionEnabled(true);
        name->addGestureRecognizer(seatTap(weak, i));
        innerView()->addSubview(name);

        avatars_[i] = avatar;
        countLabels_[i] = count;
        countIcons_[i] = icon;
        nameLabels_[i] = name;
    }

    auto crown = ImageResource::imageForKey("fans_crown");
    crownView_ = ui::ImageView::create(crown);
    const gfx::Size crownSize = crown ? crown->size() : gfx::Size{0, 0};
    const auto first = avatars_[0]->frame();
    crownView_->setFrame({first.midX() - crownSize.width / 2, first.minY() + 1 - crownSize.height, crownSize.width,
                          crownSize.height});
    crownView_->setHidden(true);
    innerView()->addSubview(crownView_);

    rewardBtn_ = ui::Button::create(ui::ButtonType::Custom, avatars_[kSeats - 1]->frame());
    rewardBtn_->setImage(ImageResource::imageForKey("gift_candy_reward"));
    rewardBtn_->setHidden(true);
    rewardControl_ = QVLollipopSendControl::create(rewardBtn_->bounds());
    rewardControl_->setDidChoice([weak](std::uint64_t count, bool isBreak) {
        auto cell = weak.lock();
        if (!cell) return;
        auto screen = cell->delegate();
        if (!screen) return;
        QVAnalytics::shared().logEvent("dynamicdetail_upon_click");
        screen->cellDidClickRewards(*cell, static_cast<std::size_t>(count), isBreak);
    });
    rewardBtn_->addSubview(rewardControl_);
    innerView()->addSubview(rewardBtn_);

    canRewardBtn_ = false;
    totalRewardCount_ = 0;
    setRewardItems({});
    setTotalRewardCount(0);
}

void QVFGRewardRankCell::setLayout(std::shared_ptr<QVFGLayout> layout) { QVFGCell::setLayout(std::move(layout)); }

void QVFGRewardRankCell::setItem(std::shared_ptr<QVFGFeedItem> item) {
    item_ = std::move(item);
    std::vector<std::shared_ptr<QVFGRewardItem>> rank;
    std::uint64_t total = 0;
    if (item_) {
        if (const auto& kept = item_->rewardRank()) rank = *kept;
        total = item_->rewardCount;
    }
    setRewardItems(std::move(rank));
    setTotalRewardCount(total);
}

void QVFGRewardRankCell::setRewardItems(std::vector<std::shared_ptr<QVFGRewardItem>> items) {
    // Entries the server sent as something else than a sponsorship are left out.
    std::erase(items, nullptr);
    rewardItems_ = std::move(items);
    fillSeats();
}

void QVFGRewardRankCell::setCanRewardBtn(bool canReward) {
    canRewardBtn_ = canReward;
    fillSeats();
}

void QVFGRewardRankCell::setTotalRewardCount(std::uint64_t count) {
    totalRewardCount_ = count;
    totalLabel_->setText(rankRowNumber(count));
}

void QVFGRewardRankCell::fillSeats() {
    rewardBtn_->setHidden(true);
    auto user = QVApp::sharedApp().currentUser();
    const std::string viewer = user ? user->userIdText() : std::string();
    const bool viewerIsSponsor =
        !viewer.empty() && std::any_of(rewardItems_.begin(), rewardItems_.end(), [&](const auto& sponsor) {
            return sponsor->uid && sponsor->uid->utf8() == viewer;
        });
    const auto empty = ImageResource::imageForKey("gift_candy_none");
    for (std::size_t i = 0; i < kSeats; ++i) {
        auto& avatar = *avatars_[i];
        auto& count = *countLabels_[i];
        auto& icon = *countIcons_[i];
        auto& name = *nameLabels_[i];
        if (i < rewardItems_.size()) {
            const auto& sponsor = *rewardItems_[i];
            const std::string url = sponsor.avatarURL ? sponsor.avatarURL->utf8() : std::string();
            avatar.setImageWithURL(isWebLink(url) ? url : std::string(), empty, empty);
            const std::string text =
                kRankCountPrefix + rankRowNumber(static_cast<std::uint64_t>(std::max<std::int32_t>(sponsor.count, 0)));
            count.setText(text);
            count.setHidden(false);
            name.setText(sponsor.userName ? sponsor.userName->utf8() : std::string());
            icon.setHidden(false);
            icon.setCenter({count.center().x - widthForFont(text, count.font()) / 2 + 4, icon.center().y});
            avatar.setUserInteractionEnabled(true);
            continue;
        }
        avatar.setImageWithURL({}, empty, empty);
        count.setHidden(true);
        icon.setHidden(true);
        if (i == kSeats - 1 && canRewardBtn_ && !viewerIsSponsor) {
            name.setText("我要上榜");
            rewardBtn_->setHidden(false);
            // The button over the avatar takes the touches.
            avatar.setUserInteractionEnabled(false);
        } else {
            name.setText("虚位以待");
            avatar.setUserInteractionEnabled(true);
        }
    }
    crownView_->setHidden(rewardItems_.empty());
    // The rank has no menu.
    longPressGesture()->setEnabled(false);
}

void QVFGRewardRankCell::didTapAvatar(std::size_t index) {
    if (index >= rewardItems_.size()) return;
    const auto& uid = rewardItems_[index]->uid;
    if (!uid || uid->utf8().empty()) return;
    if (auto screen = delegate()) screen->cellDidClickUser(uid->utf8());
}
