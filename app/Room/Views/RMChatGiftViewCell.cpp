#include "app/Room/Views/RMChatGiftViewCell.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Views/QVRMComboView.h"
#include "app/Room/Views/RMChatAttributeNames.h"
#include "app/Room/Views/RMChatGiftLayout.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVLabel.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "platform/base/CheckedMath.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextLine.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/webimage/ImageManager.h"

namespace {

constexpr double kGiftCellBadgeWidth = 55;
constexpr auto kGiftCellCountStep = std::chrono::milliseconds(20);

std::shared_ptr<QVLabel> giftCellLabel(double height, double left, double width, double centerY) {
    auto label = QVLabel::create();
    label->setTextAlignment(0);
    label->setTextVerticalAlignment(QVTextVerticalAlignmentCenter);
    label->fadeOnAsynchronouslyDisplay = false;
    label->fadeOnHighlight = true;
    label->setDisplaysAsynchronously(true);
    label->ignoreCommonProperties = true;
    label->setFrame({left, centerY - height / 2, width, height});
    return label;
}

} // namespace

std::shared_ptr<RMChatGiftViewCell> RMChatGiftViewCell::create(const gfx::Rect& frame) {
    gfx::Rect made = frame;
    if (made.width() <= 0 || made.height() <= 0) made = {0, 0, ui::Screen::main().bounds().width(), kDefaultHeight};
    auto cell = std::make_shared<RMChatGiftViewCell>(made);
    cell->build();
    return cell;
}

RMChatGiftViewCell::RMChatGiftViewCell(const gfx::Rect& frame) : ui::View(frame) {}

RMChatGiftViewCell::~RMChatGiftViewCell() {
    if (countTimer_) countTimer_->invalidate();
    if (avatarLoad_) avatarLoad_->cancel();
}

void RMChatGiftViewCell::build() {
    const double h = bounds().height();
    const double width = bounds().width();
    std::weak_ptr<RMChatGiftViewCell> weak = std::static_pointer_cast<RMChatGiftViewCell>(sharedView());

    cutComboView_ = ui::ImageView::create();

    backView_ = ui::View::create({10, 0, 0, h});
    backView_->setClipsToBounds(true);
    backView_->setCornerRadius(h / 2);
    backView_->setBackgroundColor(gfx::Color::fromWhite(0, 0.35));
    backView_->setUserInteractionEnabled(false);

    avatarBtn_ = ui::Button::create(ui::ButtonType::Custom, {backView_->frame().minX() + 1, 1, h - 2, h - 2});
    avatarBtn_->setClipsToBounds(true);
    avatarBtn_->setExclusiveTouch(true);
    avatarBtn_->setCornerRadius((h - 2) / 2);
    avatarBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto strong = weak.lock()) strong->didTapAvatar();
    });
    avatarBtn_->setBackgroundColor(gfx::Color::fromWhite(1, 0.5));
    avatarBtn_->setImage(ImageQVAdd::imageWithColor(gfx::Color::fromWhite(0, 0.195)), ui::ControlState::Highlighted);

    const double labelLeft = avatarBtn_->frame().maxX() + 6;
    giftLabel_ = giftCellLabel(h / 2, labelLeft, width, 27);
    nameLabel_ = giftCellLabel(h / 2, labelLeft, width, 12);
    nameLabel_->highlightTapAction = [weak](ui::View*, const std::shared_ptr<typeset::AttributedString>&,
                                            base::Range range, gfx::Rect) {
        if (auto strong = weak.lock()) strong->didTapName(range.location);
    };

    countLabel_ = ui::Label::create(giftLabel_->frame());
    countLabel_->setTextAlignment(ui::TextAlignment::Left);
    countLabel_->setFont(typeset::Font::boldSystemFont(12));
    countLabel_->setTextColor(ColorQVAdd::colorWithHexString("ee727e").value_or(gfx::Color::redColor()));
    countLabel_->setUserInteractionEnabled(false);

    giftImageView_ = QVWebImageView::create({0, 0, h + 6, h + 6});
    giftImageView_->setCenter({giftImageView_->center().x, h / 2});

    comboView_ = QVRMComboView::create({giftImageView_->frame().maxX() + 5, 0, kGiftCellBadgeWidth, h});
    comboView_->setHidden(true);

    addSubview(backView_);
    addSubview(avatarBtn_);
    addSubview(giftLabel_);
    addSubview(nameLabel_);
    addSubview(countLabel_);
    addSubview(giftImageView_);
    addSubview(comboView_);
}

void RMChatGiftViewCell::didTapName(std::size_t location) {
    if (isFirstResponder() && ui::EditMenu::shared().isMenuVisible()) return;
    auto shown = layout_ ? layout_->userName : nullptr;
    auto text = shown ? shown->text() : nullptr;
    if (!text || location >= text->length()) return;
    auto highlight = std::dynamic_pointer_cast<const QVTextHighlight>(
        QVTextAttributeAtIndex(*text, QVTextHighlightAttributeName, location));
    auto userId = highlight && highlight->userInfo
                      ? base::as<base::String>(highlight->userInfo->objectForKey(kRMChatUserIDAttributeName))
                      : nullptr;
    if (didTapUser && userId && !userId->utf8().empty()) didTapUser(userId->utf8());
}

void RMChatGiftViewCell::didTapAvatar() {
    if (!didTapUser || !layout_ || !layout_->obj || !layout_->obj->userID) return;
    didTapUser(layout_->obj->userID->utf8());
}

void RMChatGiftViewCell::setCount(std::uint64_t count) {
    countLabel_->setText("X" + QVRMComboView::countText(count));
}

void RMChatGiftViewCell::setLayout(std::shared_ptr<RMChatGiftLayout> layout) {
    layout_ = std::move(layout);
    if (!layout_) return;
    const auto& L = *layout_;

    // The avatar: "morenFace" until the picture came.
    if (avatarLoad_) avatarLoad_->cancel();
    avatarLoad_ = nullptr;
    avatarBtn_->setBackgroundImage(ImageResource::imageForKey("morenFace"));
    if (!L.avatarURL.empty()) {
        std::weak_ptr<ui::Button> button = avatarBtn_;
        avatarLoad_ = webimage::ImageManager::shared().loadImage(
            L.avatarURL, 0,
            [button](std::shared_ptr<gfx::Image> image, std::optional<base::Error>, webimage::CacheKind,
                     const std::string&) {
                auto strong = button.lock();
                if (strong && image) strong->setBackgroundImage(image);
            });
    }
    nameLabel_->setTextLayout(L.userName);
    giftLabel_->setTextLayout(L.giftName);

    // Sized once for the total, so counting never lays the row out again.
    setCount(L.giftCount);
    auto labelFont = giftLabel_->font() ? giftLabel_->font() : typeset::Font::systemFont(17);
    gfx::Rect count = countLabel_->frame();
    count.size.width = typeset::TextLine(countLabel_->text(), labelFont).width();
    countLabel_->setFrame(count);

    if (L.gift && L.gift->giftLargeImageUrl) giftImageView_->setImageWithURL(L.gift->giftLargeImageUrl->utf8());

    const double wn = L.userName ? L.userName->textBoundingSize().width : 0;
    const double wg = L.giftName ? L.giftName->textBoundingSize().width : 0;
    gfx::Rect back = backView_->frame();
    back.size.width = std::max(wn, wg + count.width()) + nameLabel_->frame().minX() + 13;
    backView_->setFrame(back);
    giftImageView_->setCenter({back.maxX() - 2, giftImageView_->center().y});
    count.origin.x = giftLabel_->frame().minX() + wg + 1;
    countLabel_->setFrame(count);
    gfx::Rect badge = comboView_->frame();
    badge.origin.x = giftImageView_->frame().maxX() + 2;
    comboView_->setFrame(badge);

    if (L.isCombo && L.comboNumber >= 2) showBadge();
    else comboView_->setHidden(true);

    maxExistTime = kExistTime;
    if (L.giftCount >= 2) {
        if (countTimer_) countTimer_->invalidate();
        std::weak_ptr<RMChatGiftViewCell> weak = std::static_pointer_cast<RMChatGiftViewCell>(sharedView());
        countTimer_ = base::Timer::scheduled(
            kGiftCellCountStep, true,
            [weak](base::Timer& timer) {
                if (auto strong = weak.lock()) strong->tick();
                else timer.invalidate();
            },
            base::RunLoopMode::Common);
        timerStartTime_ = ui::currentMediaTime();
    }
}

void RMChatGiftViewCell::showBadge() {
    const auto& L = *layout_;
    const double h = bounds().height();
    gfx::Rect badge = comboView_->frame();
    if (L.comboNumber >= 100) {
        const auto shown = typeset::toUtf16(QVRMComboView::numberText(L.comboNumber)).size() - 1;
        badge.size.width = static_cast<double>(shown) * 15 + 25;
        comboView_->setFrame(badge);
    }
    comboView_->setLevel(L.comboLevel);
    comboView_->setNumber(L.comboNumber);
    comboView_->setColor(L.comboColor);
    std::weak_ptr<RMChatGiftViewCell> weak = std::static_pointer_cast<RMChatGiftViewCell>(sharedView());
    auto combo = comboView_;
    if (comboView_->hidden()) {
        comboView_->setHidden(false);
        comboView_->setTransform(gfx::AffineTransform::scale(2, 2));
        ui::View::animateWithSpring(
            0.25, 0.25, 0.3, 5, ui::AnimationOptions::None,
            [combo] { combo->setTransform(gfx::AffineTransform()); },
            [weak](bool) {
                auto strong = weak.lock();
                if (!strong) return;
                strong->cutComboView_->setImage(strong->saveImage());
                strong->cutComboView_->setFrame(strong->comboView_->frame());
            });
        return;
    }
    // The old number rolls up and fades while the new one rises from below.
    auto cut = cutComboView_;
    addSubview(cut);
    cut->setHidden(false);
    badge = comboView_->frame();
    badge.origin.y = 40;
    comboView_->setFrame(badge);
    ui::View::animate(
        0.25, 0, ui::AnimationOptions::CurveLinear,
        [cut, combo, h] {
            gfx::Rect rolled = cut->frame();
            rolled.origin.y = 10 - h;
            cut->setFrame(rolled);
            cut->setAlpha(0);
            gfx::Rect risen = combo->frame();
            risen.origin.y = 0;
            combo->setFrame(risen);
        },
        [weak](bool) {
            auto strong = weak.lock();
            if (!strong) return;
            strong->cutComboView_->setImage(strong->saveImage());
            strong->cutComboView_->setFrame(strong->comboView_->frame());
            strong->cutComboView_->setAlpha(1);
            strong->cutComboView_->setHidden(true);
            strong->cutComboView_->removeFromSuperview();
        });
}

void RMChatGiftViewCell::tick() {
    if (!layout_) return;
    const std::uint64_t total = layout_->giftCount;
    // A late tick is past the end: the count stops at the total.
    const double t = std::clamp((ui::currentMediaTime() - timerStartTime_) / kCountSeconds, 0.0, 1.0);
    // Media seconds are large: their difference at 0.4 s may come out a hair short.
    const double reached = static_cast<double>(total) * std::sqrt(t) + 1e-6;
    // A total near the 64-bit limit is not exact as a double: the cast saturates instead of overflowing.
    const std::uint64_t shown = std::min<std::uint64_t>(total, base::saturatingCast<std::uint64_t>(reached));
    setCount(shown);
    if (shown == total && countTimer_) countTimer_->invalidate();
}

std::shared_ptr<gfx::Image> RMChatGiftViewCell::saveImage() { return comboView_->snapshot(false); }
