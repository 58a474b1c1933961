#include "app/FansGroup/Wall/QVFGFeedListPostViewCell.h"

#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

std::shared_ptr<QVFGFeedListPostViewCell> QVFGFeedListPostViewCell::create() {
    auto cell = std::make_shared<QVFGFeedListPostViewCell>();
    cell->build();
    return cell;
}

QVFGFeedListPostViewCell::QVFGFeedListPostViewCell() : ui::View(gfx::Rect{0, 0, kWidth, kHeight}) {}

void QVFGFeedListPostViewCell::build() {
    label_ = ui::Label::create({0, 87 - 14, kWidth, 14});
    label_->setTextColor(gfx::Color::whiteColor());
    label_->setFont(typeset::Font::systemFont(12));
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setBackgroundColor(gfx::Color::clearColor());
    label_->setShadowColor(gfx::Color::blackColor().withAlpha(0.5));
    label_->setShadowOffset({0, 1});
    button_ = ui::Button::create(ui::ButtonType::Custom, {(kWidth - 74) / 2, (kHeight - 74) / 2, 74, 74});
    button_->setExclusiveTouch(true);
    addSubview(label_);
    addSubview(button_);
}
