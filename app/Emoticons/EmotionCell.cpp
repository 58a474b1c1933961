#include "app/Emoticons/EmotionCell.h"

#include "app/Emoticons/EmotionCellDelegate.h"
#include "app/Emoticons/EmoticonTables.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

std::shared_ptr<EmotionCell> EmotionCell::create(const gfx::Rect& frame) {
    auto cell = std::make_shared<EmotionCell>(frame);
    cell->build();
    return cell;
}

EmotionCell::EmotionCell(const gfx::Rect& frame) : ui::View(frame) { setBackgroundColor(gfx::Color::clearColor()); }

void EmotionCell::build() {
    icon_ = ui::ImageView::create();
    icon_->setFrame({0, 0, 30, 30});
    icon_->setClipsToBounds(true);
    icon_->setContentMode(ui::ContentMode::ScaleAspectFit);
    label_ = ui::Label::create();
    label_->setBackgroundColor(gfx::Color::clearColor());
    label_->setTextColor(gfx::Color::grayColor());
    label_->setFont(typeset::Font::create("Helvetica", 15));
    addSubview(label_);
    addSubview(icon_);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    std::weak_ptr<EmotionCell> weakSelf = std::static_pointer_cast<EmotionCell>(sharedView());
    tap->addHandler([weakSelf](ui::GestureRecognizer& recognizer) {
        auto cell = weakSelf.lock();
        if (cell && recognizer.state() == ui::GestureRecognizerState::Ended) cell->handleTap();
    });
    addGestureRecognizer(tap);
    setNeedsLayout();
}

void EmotionCell::layoutSubviews() {
    const gfx::Rect bounds = this->bounds();
    if (icon_)
        icon_->setFrame({(bounds.width() - kIconSide) / 2, (bounds.height() - kIconSide) / 2, kIconSide, kIconSide});
}

void EmotionCell::handleTap() {
    auto delegate = delegate_.lock();
    if (!delegate) return;
    if (emotionString_ == EmoticonTables::kDeleteCode)
        delegate->deleteBack();
    else
        delegate->didSelectedEmotion(emotionString_);
}
