#include "app/FansGroup/Cells/QVFGFeedAvatarInfoView.h"

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DateNSDateExt.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/gfx/Image.h"
#include "platform/base/Date.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

constexpr const char* kHeaderSendFailedText = "内容发送失败";

} // namespace

std::shared_ptr<QVFGFeedAvatarInfoView> QVFGFeedAvatarInfoView::create() {
    auto view = std::make_shared<QVFGFeedAvatarInfoView>();
    view->buildViews();
    return view;
}

QVFGFeedAvatarInfoView::QVFGFeedAvatarInfoView() : ui::View({0, 0, QVFGCell::screenWidth(), kNormalHeight}) {}

void QVFGFeedAvatarInfoView::buildViews() {
    const double pixel = 1 / ui::Screen::main().scale();
    avatarView_ = QVWebImageView::create({12, kNormalHeight / 2 - 20, 40, 40});
    avatarView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    avatarView_->setCornerRadius(20);
    avatarView_->setClipsToBounds(true);
    avatarView_->setBackgroundColor(gfx::Color::fromWhite(0.941));
    avatarView_->setBorderWidth(pixel);
    avatarView_->setBorderColor(gfx::Color::fromWhite(0, 0.05));
    addSubview(avatarView_);

    const auto avatar = avatarView_->frame();
    nameLabel_ = QVRichTextLabel::create({avatar.maxX() + 8, avatar.minY() + 2, 200, 25});
    addSubview(nameLabel_);

    timeLabel_ = ui::Label::create({avatar.maxX() + 8, avatar.maxY() - 2 - 15, 200, 15});
    timeLabel_->setFont(typeset::Font::systemFont(10));
    timeLabel_->setTextColor(gfx::Color::fromWhite(0.527));
    timeLabel_->setBackgroundColor(gfx::Color::clearColor());
    addSubview(timeLabel_);

    retryButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, 28, 28});
    retryButton_->setCenter(avatarView_->center());
    retryButton_->setImage(ImageResource::imageForKey("feed_send_fail"));
    retryButton_->setHidden(true);
    addSubview(retryButton_);

    const auto font = typeset::Font::systemFont(14);
    const double width = widthForFont(kHeaderSendFailedText, font) + 2;
    retryLabel_ = ui::Button::create(ui::ButtonType::Custom, {avatar.maxX() + 8, kNormalHeight / 2 - 15, width, 30});
    retryLabel_->titleLabel()->setFont(font);
    retryLabel_->setExclusiveTouch(true);
    const auto orange = gfx::Color::fromRgb(0xF98253);
    retryLabel_->setTitle(std::string(kHeaderSendFailedText));
    retryLabel_->setTitleColor(orange);
    retryLabel_->setTitleColor(
        ColorQVAdd::colorByAddColor(orange, gfx::Color::fromWhite(0, 0.5), gfx::BlendMode::Normal),
        ui::ControlState::Highlighted);
    retryLabel_->setHidden(true);
    addSubview(retryLabel_);
}

void QVFGFeedAvatarInfoView::setName(std::shared_ptr<QVRichTextLayout> name) {
    name_ = std::move(name);
    nameLabel_->setLayout(name_);
}

void QVFGFeedAvatarInfoView::setTimestamp(std::uint64_t timestamp) {
    timestamp_ = timestamp;
    if (timestamp == 0) {
        timeLabel_->setText({});
        return;
    }
    timeLabel_->setText(DateNSDateExt::stringForFeed(*base::Date::make(static_cast<double>(timestamp) / 1000)));
}

void QVFGFeedAvatarInfoView::setAvatarURL(std::string avatarURL) {
    avatarURL_ = std::move(avatarURL);
    auto placeholder = ImageResource::imageForKey("headIcon_small");
    if (avatarURL_.empty()) {
        avatarView_->setImageWithURL({}, placeholder, placeholder);
        return;
    }
    avatarView_->setImageWithURL(avatarURL_, placeholder, placeholder);
}

void QVFGFeedAvatarInfoView::setIsSmallStyle(bool isSmallStyle) {
    if (isSmallStyle == isSmallStyle_) return;
    isSmallStyle_ = isSmallStyle;
    auto frame = this->frame();
    auto name = nameLabel_->frame();
    auto time = timeLabel_->frame();
    const auto avatar = avatarView_->frame();
    if (isSmallStyle) {
        frame.size.height = kSmallHeight;
        setFrame(frame);
        name.origin = {12, kSmallHeight / 2 + 3 - name.height() / 2};
        nameLabel_->setFrame(name);
        time.origin = {frame.width() - 12 - time.width(), name.midY() - 3 - time.height() / 2};
        timeLabel_->setFrame(time);
        timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    } else {
        frame.size.height = kNormalHeight;
        setFrame(frame);
        name.origin = {avatar.maxX() + 8, avatar.minY() + 2};
        nameLabel_->setFrame(name);
        time.origin = {avatar.maxX() + 8, avatar.maxY() - 2 - time.height()};
        timeLabel_->setFrame(time);
        timeLabel_->setTextAlignment(ui::TextAlignment::Left);
    }
    applyVisibility();
}

void QVFGFeedAvatarInfoView::setShowRetry(bool showRetry) {
    if (showRetry == showRetry_) return;
    showRetry_ = showRetry;
    applyVisibility();
}

void QVFGFeedAvatarInfoView::applyVisibility() {
    retryButton_->setHidden(!showRetry_);
    retryLabel_->setHidden(!showRetry_);
    nameLabel_->setHidden(showRetry_);
    timeLabel_->setHidden(showRetry_);
    avatarView_->setHidden(showRetry_ || isSmallStyle_);
}
