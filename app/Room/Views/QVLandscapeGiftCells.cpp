#include "app/Room/Views/QVLandscapeGiftCells.h"

#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Gift/GiftSegmentInfo.h"
#include "app/Room/QVUserPackObject.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/String.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using gift_panel::hex;

namespace {

std::string cellText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

gfx::Rect cellFrame() {
    const double s = gift_panel::layoutScale();
    return {0, 0, 52 * s, 72 * s};
}

// A white circle with a skin picture in its middle.
std::shared_ptr<gfx::Image> circlePlaceholder(double side, double radius, const char* key, gfx::Rect inner) {
    return ImageQVAdd::imageWithSize({side, side}, [=](gfx::Context& context) {
        context.setFillColor(gfx::Color::whiteColor());
        context.fillRoundedRect({0, 0, side, side}, radius);
        if (auto image = gift_panel::skinImage(key)) context.drawImage(*image, inner);
    });
}

} // namespace

QVLandscapeCollectionViewCell::QVLandscapeCollectionViewCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {
    backGroundImageView_ = QVWebImageView::create();
    backGroundImageView_->setBackgroundColor(gfx::Color::whiteColor());
    backGroundImageView_->setClipsToBounds(true);
    backGroundImageView_->setBorderWidth(1);
    backGroundImageView_->setBorderColor(gfx::Color::clearColor());
    contentView()->addSubview(backGroundImageView_);
    titleLabel_ = ui::Label::create();
    titleLabel_->setBackgroundColor(gfx::Color::clearColor());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setFont(gift_panel::systemFont(10));
    titleLabel_->setTextColor(hex(0x414141));
    contentView()->addSubview(titleLabel_);
}

void QVLandscapeCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const double w = bounds().width();
    const double h = bounds().height();
    const gfx::Rect plate{0, (h - w) / 2 - 10, w, w};
    backGroundImageView_->setFrame(plate);
    backGroundImageView_->setCornerRadius(w / 2);
    titleLabel_->setFrame({-10, plate.maxY() + 8, w + 20, 12});
    layoutExtra(plate);
}

void QVLandscapeCollectionViewCell::setRing(bool on) {
    backGroundImageView_->setBorderColor(on ? hex(0x169BC9) : gfx::Color::clearColor());
}

// ---- icon cells

std::shared_ptr<gfx::Image> QVLandscapeIconCollectionViewCell::placeholder() {
    static const auto image = [] {
        const double side = 35 * gift_panel::layoutScale();
        return circlePlaceholder(side, 17.5 * gift_panel::layoutScale(), "toolbar_gift_none",
                                 {(side - 20) / 2, (side - 20) / 2, 20, 20});
    }();
    return image;
}

QVLandscapeIconCollectionViewCell::QVLandscapeIconCollectionViewCell() : QVLandscapeCollectionViewCell(cellFrame()) {
    icon_ = QVWebImageView::create();
    icon_->setContentMode(ui::ContentMode::ScaleAspectFill);
    icon_->setImage(placeholder());
    backGroundImageView_->addSubview(icon_);
}

void QVLandscapeIconCollectionViewCell::layoutExtra(const gfx::Rect& plate) {
    const double s = gift_panel::layoutScale();
    icon_->setFrame({(plate.width() - 35 * s) / 2, (plate.height() - 35 * s) / 2, 35 * s, 35 * s});
}

std::shared_ptr<ui::ImageView> QVLandscapeIconCollectionViewCell::animationImageView() const { return icon_; }

// ---- gift cell

QVLandscapeGiftCollectionViewCell::QVLandscapeGiftCollectionViewCell() {
    tagPresent_ = ui::ImageView::create(nullptr);
    tagPresent_->setHidden(true);
    contentView()->addSubview(tagPresent_);
    titleLabel_->setTextColor(hex(0x414141));
}

void QVLandscapeGiftCollectionViewCell::layoutExtra(const gfx::Rect& plate) {
    QVLandscapeIconCollectionViewCell::layoutExtra(plate);
    const double s = gift_panel::layoutScale();
    tagPresent_->setFrame({(bounds().width() - 80 * s) / 2, plate.maxY() - 33 * s, 80 * s, 33 * s});
}

void QVLandscapeGiftCollectionViewCell::setObject(const base::ObjectPtr& object) {
    QVLandscapeCollectionViewCell::setObject(object);
    auto gift = std::dynamic_pointer_cast<GiftObject>(object);
    if (!gift) return;
    icon_->setImageWithURL(cellText(gift->giftLargeImageUrl), placeholder(), nullptr);
    titleLabel_->setText(ToolsHelper::shortPrice(gift->giftPrice) + "星币");
    // A live house leaves the tag alone (hidden from the start).
    if (!isLiveHouse_) {
        if (gift->isWeakStar || gift->isLucky) {
            tagPresent_->setImage(gift_panel::skinImage(gift->isWeakStar ? "tag_week" : "tag_lucky"));
            tagPresent_->setHidden(false);
        } else {
            tagPresent_->setHidden(true);
            tagPresent_->setImage(nullptr);
        }
    }
    setSelect(gift->isSelect);
}

void QVLandscapeGiftCollectionViewCell::setSelect(bool select) {
    QVLandscapeCollectionViewCell::setSelect(select);
    if (auto gift = std::dynamic_pointer_cast<GiftObject>(object_)) gift->isSelect = select;
    setRing(select);
}

// ---- packet cell

QVLandscapePacketCollectionViewCell::QVLandscapePacketCollectionViewCell() {
    countPacketButton_ = ui::Button::create(ui::ButtonType::Custom);
    countPacketButton_->setBackgroundImage(gift_panel::skinImage("cover_number_bg"));
    countPacketButton_->setTitleColor(gfx::Color::whiteColor());
    countPacketButton_->titleLabel()->setFont(gift_panel::systemFont(10));
    countPacketButton_->setUserInteractionEnabled(false);
    contentView()->addSubview(countPacketButton_);
    titleLabel_->setTextColor(hex(0x0BABD1));
}

void QVLandscapePacketCollectionViewCell::layoutExtra(const gfx::Rect& plate) {
    QVLandscapeIconCollectionViewCell::layoutExtra(plate);
    const double s = gift_panel::layoutScale();
    countPacketButton_->setFrame({(bounds().width() - 40 * s) / 2, plate.maxY() - 14 * s, 40 * s, 14 * s});
}

void QVLandscapePacketCollectionViewCell::setObject(const base::ObjectPtr& object) {
    QVLandscapeCollectionViewCell::setObject(object);
    auto pack = std::dynamic_pointer_cast<QVUserPackObject>(object);
    if (!pack) return;
    // An item without a gift keeps what it showed.
    if (pack->gift) {
        icon_->setImageWithURL(cellText(pack->gift->giftLargeImageUrl), placeholder(), nullptr);
        titleLabel_->setText(cellText(pack->name));
    }
    countPacketButton_->setTitle("X " + std::to_string(pack->count));
    setSelect(pack->isSelect);
}

void QVLandscapePacketCollectionViewCell::setSelect(bool select) {
    QVLandscapeCollectionViewCell::setSelect(select);
    if (auto pack = std::dynamic_pointer_cast<QVUserPackObject>(object_)) pack->isSelect = select;
    setRing(select);
}

// ---- count cell

QVLandscapeCountCollectionViewCell::QVLandscapeCountCollectionViewCell() : QVLandscapeCollectionViewCell(cellFrame()) {
    icon_ = ui::Button::create(ui::ButtonType::Custom);
    icon_->titleLabel()->setFont(gift_panel::systemFont(15));
    icon_->setTitleColor(gfx::Color::blackColor());
    icon_->setUserInteractionEnabled(false);
    backGroundImageView_->addSubview(icon_);
}

void QVLandscapeCountCollectionViewCell::layoutExtra(const gfx::Rect& plate) {
    icon_->setFrame({0, 0, plate.width(), plate.height()});
}

void QVLandscapeCountCollectionViewCell::setObject(const base::ObjectPtr& object) {
    QVLandscapeCollectionViewCell::setObject(object);
    auto entry = std::dynamic_pointer_cast<GiftSegmentInfo>(object);
    if (!entry) return;
    titleLabel_->setText(cellText(entry->name));
    if (entry->number <= 0) {
        titleLabel_->setText(std::string());
        icon_->setTitle(cellText(entry->name));
    } else {
        icon_->setTitle(std::to_string(entry->number));
    }
    setSelect(entry->isSelected);
}

void QVLandscapeCountCollectionViewCell::setSelect(bool select) {
    QVLandscapeCollectionViewCell::setSelect(select);
    if (auto entry = std::dynamic_pointer_cast<GiftSegmentInfo>(object_)) entry->isSelected = select;
    setRing(select);
}

// ---- recipient cell

std::shared_ptr<gfx::Image> QVLandscapeAnchorCollectionViewCell::placeholder() {
    static const auto image = circlePlaceholder(35, 17, "toolbar_portrait_none", {7, 7, 20, 20});
    return image;
}

QVLandscapeAnchorCollectionViewCell::QVLandscapeAnchorCollectionViewCell()
    : QVLandscapeCollectionViewCell(cellFrame()) {
    backGroundImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    backGroundImageView_->setImage(placeholder());
}

void QVLandscapeAnchorCollectionViewCell::setObject(const base::ObjectPtr& object) {
    QVLandscapeCollectionViewCell::setObject(object);
    auto anchor = std::dynamic_pointer_cast<QVAudienceAnchorRankShowItem>(object);
    if (!anchor) return;
    backGroundImageView_->setImageWithURL(cellText(anchor->faceUrl), placeholder(), nullptr);
    titleLabel_->setText(cellText(anchor->anchorName));
    setSelect(anchor->isSelect);
}

void QVLandscapeAnchorCollectionViewCell::setSelect(bool select) {
    QVLandscapeCollectionViewCell::setSelect(select);
    if (auto anchor = std::dynamic_pointer_cast<QVAudienceAnchorRankShowItem>(object_)) anchor->isSelect = select;
    setRing(select);
}

std::shared_ptr<ui::ImageView> QVLandscapeAnchorCollectionViewCell::animationImageView() const {
    return backGroundImageView_;
}
