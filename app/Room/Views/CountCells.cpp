#include "app/Room/Views/CountCells.h"

#include <cstdio>

#include "app/Room/Gift/GiftSegmentInfo.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "platform/base/String.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

std::string countCellName(const GiftSegmentInfo& choice) { return choice.name ? choice.name->utf8() : std::string(); }

std::shared_ptr<ui::Label> countCellLabel(double size, const gfx::Color& color) {
    auto label = ui::Label::create();
    label->setFont(gift_panel::systemFont(size));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(gfx::Color::clearColor());
    return label;
}

} // namespace

// ---- CountCell

CountCell::CountCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {
    setBackgroundColor(gfx::Color::whiteColor());
    contentView()->setBackgroundColor(gfx::Color::clearColor());
    auto selected = ui::View::create(bounds());
    selected->setBackgroundColor(gift_panel::hex(0xE8E8E8));
    setSelectedBackgroundView(selected);
    counLabel_ = countCellLabel(18, gift_panel::hex(0x424448));
    nameLabel_ = countCellLabel(10, gift_panel::hex(0x9D9E9F));
    contentView()->addSubview(counLabel_);
    contentView()->addSubview(nameLabel_);
}

void CountCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const double w = bounds().width();
    counLabel_->setFrame({0, 17, w, 18});
    if (nameOnly_) counLabel_->setCenter({w / 2, 35});
    nameLabel_->setFrame({0, 44, w, 12});
}

void CountCell::setData(const base::ObjectPtr& choice) {
    data_ = choice;
    auto info = std::dynamic_pointer_cast<GiftSegmentInfo>(choice);
    if (!info) return;
    nameOnly_ = info->number == -1;
    if (nameOnly_) {
        counLabel_->setText(countCellName(*info));
        nameLabel_->setText("");
    } else {
        counLabel_->setText(std::to_string(info->number) + "个");
        nameLabel_->setText(countCellName(*info));
    }
    setNeedsLayout();
}

// ---- PresentCountCell

PresentCountCell::PresentCountCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {
    setBackgroundColor(gfx::Color::clearColor());
    roundBaseView_ = ui::View::create();
    counLabel_ = countCellLabel(15, gfx::Color::whiteColor());
    nameLabel_ = countCellLabel(12, gift_panel::hex(0x828282));
    contentView()->addSubview(roundBaseView_);
    contentView()->addSubview(counLabel_);
    contentView()->addSubview(nameLabel_);
}

void PresentCountCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const double w = bounds().width();
    const double h = bounds().height();
    roundBaseView_->setFrame({0, 0, w, w});
    roundBaseView_->setCornerRadius(w / 2);
    counLabel_->setFrame({0, (w - 18) / 2, w, 18});
    nameLabel_->setFrame({0, 0, 60, 12});
    nameLabel_->setCenter({w / 2, h - 6});
}

void PresentCountCell::setData(const base::ObjectPtr& choice) {
    auto info = std::dynamic_pointer_cast<GiftSegmentInfo>(choice);
    if (!info) return;
    data_ = choice;
    if (info->number == -1) {
        counLabel_->setText(countCellName(*info));
        nameLabel_->setText("");
    } else {
        counLabel_->setText(std::to_string(info->number));
        nameLabel_->setText(countCellName(*info));
    }
    roundBaseView_->setBackgroundColor(info->isSelected ? gift_panel::hex(0x2991C2) : gift_panel::hex(0x0BABD1));
    roundBaseView_->setAlpha(info->isSelected ? 1.0 : 0.8);
}

// ---- QVCountBackCollectionCell

QVCountBackCollectionCell::QVCountBackCollectionCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {
    backImageView_ = ui::ImageView::create(gift_panel::skinImage("gift_count_back"));
    contentView()->addSubview(backImageView_);
}

void QVCountBackCollectionCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    backImageView_->setFrame({20 * gift_panel::layoutScale(), (bounds().height() - 15) / 2, 8, 15});
}

// ---- headers

CountCardHeaderView::CountCardHeaderView(const gfx::Rect& frame) : ui::CollectionReusableView(frame) {
    descLabel_ = countCellLabel(15, gift_panel::hex(0x828282));
    addSubview(descLabel_);
}

void CountCardHeaderView::layoutSubviews() { descLabel_->setFrame({0, 0, bounds().width(), 35}); }

PresentCountCardHeaderView::PresentCountCardHeaderView(const gfx::Rect& frame) : ui::CollectionReusableView(frame) {
    descLabel_ = countCellLabel(15, gift_panel::hex(0x828282));
    addSubview(descLabel_);
}

void PresentCountCardHeaderView::layoutSubviews() { descLabel_->setFrame({0, 0, bounds().width(), 30}); }
