#include "app/FansGroup/Views/QVFGFeedTimeHeader.h"

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DateNSDateExt.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/Date.h"
#include "platform/gfx/BlendMode.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

std::shared_ptr<QVFGFeedTimeHeader> QVFGFeedTimeHeader::create() {
    auto header = std::make_shared<QVFGFeedTimeHeader>();
    header->build();
    return header;
}

QVFGFeedTimeHeader::QVFGFeedTimeHeader() : ui::View({0, 0, QVFGLayout::screenWidth(), kHeight}) {}

void QVFGFeedTimeHeader::build() {
    timeLabel_ = ui::Label::create({12, 0, 150, kHeight});
    timeLabel_->setBackgroundColor(gfx::Color::clearColor());
    timeLabel_->setFont(typeset::Font::systemFont(14));
    timeLabel_->setTextColor(*ColorQVAdd::colorWithHexString("828282"));
    addSubview(timeLabel_);

    const std::string title = "内容发送失败";
    auto font = typeset::Font::systemFont(14);
    retryButton_ = ui::Button::create(ui::ButtonType::Custom, {-2, 0, widthForFont(title, font) + 2, kHeight});
    retryButton_->setExclusiveTouch(true);
    retryButton_->setTitle(title);
    retryButton_->titleLabel()->setFont(font);
    const gfx::Color orange = *ColorQVAdd::colorWithHexString("f98253");
    retryButton_->setTitleColor(orange);
    retryButton_->setTitleColor(ColorQVAdd::colorByAddColor(orange, gfx::Color(0, 0, 0, 0.5), gfx::BlendMode::Normal),
                                ui::ControlState::Highlighted);
    retryButton_->setHidden(true);
    addSubview(retryButton_);

    nameLabel_ = QVRichTextLabel::create({0, 10, 250, 25});
    nameLabel_->setUserInteractionEnabled(false);
    addSubview(nameLabel_);
}

void QVFGFeedTimeHeader::setTimestamp(std::uint64_t timestamp) {
    timestamp_ = timestamp;
    if (!timeLabel_) return;
    if (timestamp == 0) {
        timeLabel_->setText({});
        return;
    }
    const auto date = base::Date::make(static_cast<double>(timestamp) / 1000.0);
    timeLabel_->setText(DateNSDateExt::stringForFeed(*date));
}

void QVFGFeedTimeHeader::setName(std::shared_ptr<QVRichTextLayout> name) {
    name_ = std::move(name);
    if (!nameLabel_) return;
    nameLabel_->setLayout(name_);
    if (name_ && name_->size().width > 0) {
        gfx::Rect frame = nameLabel_->frame();
        frame.origin.x = QVFGLayout::screenWidth() - 24 - name_->size().width;
        nameLabel_->setFrame(frame);
    }
}

void QVFGFeedTimeHeader::setIsAnchor(bool isAnchor) {
    isAnchor_ = isAnchor;
    updatePointImage();
}

void QVFGFeedTimeHeader::setShowRetry(bool showRetry) {
    showRetry_ = showRetry;
    updatePointImage();
    if (timeLabel_) timeLabel_->setHidden(showRetry);
    if (retryButton_) retryButton_->setHidden(!showRetry);
}
