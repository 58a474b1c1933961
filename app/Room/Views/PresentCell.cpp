#include "app/Room/Views/PresentCell.h"

#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Gift/GiftRedPacketObject.h"
#include "app/Room/QVUserPackObject.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/String.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

std::string presentCellText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

std::string presentCellPrice(std::int64_t coins) { return ToolsHelper::shortPrice(coins) + "星币"; }

} // namespace

PresentCell::PresentCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {
    border_ = QVWebImageView::create();
    border_->setBackgroundColor(gfx::Color::whiteColor());
    border_->setContentMode(ui::ContentMode::ScaleAspectFill);
    border_->setClipsToBounds(true);
    border_->setBorderWidth(1);
    border_->setBorderColor(gfx::Color::clearColor());
    icon_ = QVWebImageView::create();
    icon_->setContentMode(ui::ContentMode::ScaleAspectFit);
    tagPresent_ = ui::ImageView::create();
    tagPresent_->setHidden(true);
    label_ = ui::Label::create();
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setFont(gift_panel::namedFont("Helvetica", 10));
    label_->setBackgroundColor(gfx::Color::clearColor());
    label_->setTextColor(gift_panel::hex(0x9D9E9F));
    for (const auto& view : {std::static_pointer_cast<ui::View>(border_), std::static_pointer_cast<ui::View>(icon_),
                             std::static_pointer_cast<ui::View>(tagPresent_), std::static_pointer_cast<ui::View>(label_)})
        contentView()->addSubview(view);
    setUpFrame(frame);
}

void PresentCell::setUpFrame(const gfx::Rect& frame) {
    const double w = frame.width();
    const double h = frame.height();
    border_->setFrame({0, 0, w, w});
    border_->setCornerRadius(w / 2);
    icon_->setFrame({(w - kIconSide) / 2, (w - kIconSide) / 2, kIconSide, kIconSide});
    tagPresent_->setFrame({(w - kTagWidth) / 2, w - kTagHeight, kTagWidth, kTagHeight});
    label_->setFrame({-10, h - 10, w + 20, 10});
}

void PresentCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    setUpFrame(bounds());
}

void PresentCell::setRing(bool selected) {
    border_->setBorderColor(selected ? gift_panel::hex(0xFFCB17) : gfx::Color::clearColor());
}

void PresentCell::showIcon(const std::string& url) {
    iconURL_ = url;
    icon_->setHidden(false);
    // A picture that fails to load leaves the placeholder, not an empty circle.
    auto placeholder = gift_panel::skinImage("present_default");
    icon_->setImageWithURL(url, placeholder, placeholder);
}

void PresentCell::setData(const base::ObjectPtr& item) {
    data_ = item;
    isPackPresent_ = false;
    label_->setTextColor(gift_panel::hex(0x9D9E9F));
    auto hideTag = [this] {
        tagPresent_->setHidden(true);
        tagPresent_->setImage(nullptr);
    };
    if (auto anchor = std::dynamic_pointer_cast<QVAudienceAnchorRankShowItem>(item)) {
        label_->setText(presentCellText(anchor->anchorName));
        // The face fills the whole circle.
        border_->setImageWithURL(presentCellText(anchor->faceUrl), nullptr, nullptr);
        icon_->setHidden(true);
        tagPresent_->setHidden(true);
        setRing(anchor->isSelect);
        return;
    }
    border_->setImageWithURL(std::string(), nullptr, nullptr);
    if (auto gift = std::dynamic_pointer_cast<GiftObject>(item)) {
        label_->setText(presentCellPrice(gift->giftPrice));
        showIcon(presentCellText(gift->giftLargeImageUrl));
        isLuckPresent_ = gift->isLucky;
        if (isLiveHouse_) {
            hideTag();
        } else if (gift->isWeakStar || gift->isLucky) {
            tagPresent_->setImage(gift_panel::skinImage(gift->isWeakStar ? "tag_week" : "tag_lucky"));
            tagPresent_->setHidden(false);
        } else {
            hideTag();
        }
        setRing(gift->isSelect);
        return;
    }
    if (auto packet = std::dynamic_pointer_cast<GiftRedPacketObject>(item)) {
        label_->setText(presentCellPrice(packet->coin));
        showIcon(presentCellText(packet->bIcon));
        tagPresent_->setHidden(true);
        setRing(packet->isSelect);
        return;
    }
    // Anything else is a packet item.
    auto pack = std::dynamic_pointer_cast<QVUserPackObject>(item);
    label_->setText(pack ? presentCellText(pack->name) : std::string());
    label_->setTextColor(gift_panel::hex(0x0BABD1));
    showIcon(pack && pack->gift ? presentCellText(pack->gift->giftLargeImageUrl) : std::string());
    hideTag();
    isPackPresent_ = true;
    isLuckPresent_ = false;
    packCount_ = pack ? pack->count : 0;
    setRing(pack && pack->isSelect);
}
