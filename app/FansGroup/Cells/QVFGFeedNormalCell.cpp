#include "app/FansGroup/Cells/QVFGFeedNormalCell.h"

#include <algorithm>
#include <cmath>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/FansGroup/Cells/QVFGFeedAvatarInfoView.h"
#include "app/FansGroup/Cells/QVFGPostRows.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/gfx/Image.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVFGFeedNormalCell)
QV_FG_CELL(QVFGFeedNormalCell, 1);

namespace {

constexpr std::size_t kPostListLines = 3;
constexpr std::size_t kPostDetailLines = 9999;

} // namespace

void QVFGFeedNormalCell::buildViews() {
    QVFGCell::buildViews();
    auto weak = weakSelf<QVFGFeedNormalCell>();
    const double width = screenWidth();

    avatarInfo_ = QVFGFeedAvatarInfoView::create();
    innerView()->addSubview(avatarInfo_);
    QVFGPostRows::wirePosterTaps(*avatarInfo_, [weak] {
        if (auto cell = weak.lock()) cell->didTapAvatar();
    });

    auto label = QVRichTextLabel::create({12, 0, width - 24, 0});
    label->setMaxLineCount(kPostListLines);
    label->linkTapAction = [weak](QVRichTextLabel&, const std::string& link) {
        if (auto cell = weak.lock()) cell->reportLink(link);
    };
    label->longPressAction = [weak](QVRichTextLabel& pressed) {
        if (auto cell = weak.lock()) cell->doShowMenu(std::static_pointer_cast<ui::View>(pressed.shared_from_this()));
    };
    label->setHidden(true);
    innerView()->addSubview(label);
    setRichLabel(label);

    const auto seeMoreFont = typeset::Font::systemFont(17);
    const char* seeMoreTitle = "查看全部";
    seeMoreButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, widthForFont(seeMoreTitle, seeMoreFont) + 1, 29});
    seeMoreButton_->titleLabel()->setFont(seeMoreFont);
    seeMoreButton_->setTitle(std::string(seeMoreTitle));
    const auto blue = gfx::Color::fromRgb(0x0BABD1);
    seeMoreButton_->setTitleColor(blue);
    seeMoreButton_->setTitleColor(
        ColorQVAdd::colorByAddColor(blue, gfx::Color::fromWhite(0, 0.4), gfx::BlendMode::Normal),
        ui::ControlState::Highlighted);
    seeMoreButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto cell = weak.lock();
        if (!cell) return;
        if (auto screen = cell->delegate()) screen->cellDidClickSeeMore(*cell, false);
    });
    seeMoreButton_->setHidden(true);
    innerView()->addSubview(seeMoreButton_);

    for (std::size_t i = 0; i < kMaxPictures; ++i) {
        auto image = QVWebImageView::create({0, 0, 10, 10});
        image->setContentMode(ui::ContentMode::ScaleAspectFill);
        image->setClipsToBounds(true);
        image->setTag(static_cast<std::int64_t>(i));
        image->setHidden(true);
        image->setBackgroundColor(gfx::Color::fromWhite(0, 0.04));
        image->setUserInteractionEnabled(true);
        innerView()->addSubview(image);
        auto button = ui::Button::create(ui::ButtonType::Custom, image->bounds());
        button->setExclusiveTouch(true);
        std::weak_ptr<QVWebImageView> weakImage = image;
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak, weakImage](ui::Control&) {
            auto cell = weak.lock();
            auto picture = weakImage.lock();
            if (!cell || !picture) return;
            if (auto screen = cell->delegate())
                screen->cellDidClickImage(*cell, picture, static_cast<std::size_t>(picture->tag()));
        });
        image->addSubview(button);
        images_.push_back(image);
        imageButtons_.push_back(button);
    }

    addPostTap();
}

void QVFGFeedNormalCell::setLayout(std::shared_ptr<QVFGLayout> layout) {
    QVFGCell::setLayout(layout);
    if (!layout) return;
    QVFGPostRows::fitHeight(*this, layout->height(), 0);
    auto post = base::as<QVFGFeedNormalItem>(layout->item());
    if (!post) return;
    const bool list = layout->style() == QVFGLayout::kStyleList;
    const double width = screenWidth();

    const bool failed = post->isFake && post->sendStatus == QVFGFeedItem::kSendFailed;
    QVFGPostRows::fillHeader(*avatarInfo_, *layout, post->role, failed, post->timestamp, post->avatarURL);
    double y = avatarInfo_->frame().maxY();

    auto& label = *richLabel();
    label.setMaxLineCount(list ? kPostListLines : kPostDetailLines);
    seeMoreButton_->setHidden(true);
    const auto& text = layout->richText();
    label.setHidden(!text);
    if (text && text->lineCount() >= 1) {
        label.setLayout(text);
        const double height = text->heightForLineCount(label.maxLineCount()) + 5;
        label.setFrame({12, avatarInfo_->frame().maxY() - 5, width - 24, height});
        if (list && text->lineCount() > kPostListLines) {
            auto frame = seeMoreButton_->frame();
            frame.origin = {12, label.frame().maxY() - 5};
            seeMoreButton_->setFrame(frame);
            seeMoreButton_->setHidden(false);
            y = frame.maxY() + 5;
            frame.origin.y += 1;
            seeMoreButton_->setFrame(frame);
        } else {
            y += label.frame().height();
        }
    }

    const std::size_t count = std::min(post->photos.size(), kMaxPictures);
    const double side = QVFGLayout::imageSizeForMulti().width;
    auto placeholder = ImageResource::imageForKey("qv_crazymodulebackground");
    for (std::size_t i = 0; i < kMaxPictures; ++i) {
        auto& image = images_[i];
        if (i >= count || !post->photos[i]) {
            image->setHidden(true);
            continue;
        }
        const auto& photo = *post->photos[i];
        gfx::Rect frame;
        if (count == 1) {
            const auto size = QVFGLayout::imageSizeForSingle(photo.thumbSize);
            frame = {12, y, size.width, size.height};
        } else {
            const std::size_t columns = count <= 3 ? 3 : (count == 4 ? 2 : 3);
            const double column = static_cast<double>(i % columns);
            const double row = static_cast<double>(i / columns);
            frame = {12 + column * (side + 3), y + row * (side + 3), side, side};
        }
        image->setFrame(frame);
        imageButtons_[i]->setFrame(image->bounds());
        image->setHidden(false);
        image->setImageWithURL(photo.thumbURL ? photo.thumbURL->utf8() : std::string(), placeholder, placeholder);
    }

    avatarInfo_->setShowRetry(list && post->sendStatus == QVFGFeedItem::kSendFailed);
}

void QVFGFeedNormalCell::didTapAvatar() {
    auto post = layout() ? base::as<QVFGFeedNormalItem>(layout()->item()) : nullptr;
    if (post) QVFGPostRows::reportPoster(*this, post->postUid);
}
