#include "app/FansGroup/Cells/QVFGCommentCell.h"

#include <cmath>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/gfx/Image.h"
#include "platform/base/ClassRegistration.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

QV_REGISTER_CLASS(QVFGCommentCell)
QV_FG_CELL(QVFGCommentCell, 5);

void QVFGCommentCell::buildViews() {
    QVFGCell::buildViews();
    auto weak = weakSelf<QVFGCommentCell>();
    const double width = screenWidth();

    auto label = QVRichTextLabel::create({12, 0, width - 24, 0});
    label->setContentInsets({3, 0, 3, 0});
    label->setBackgroundColor(gfx::Color::clearColor());
    label->longPressAction = [weak](QVRichTextLabel& pressed) {
        if (auto cell = weak.lock()) cell->doShowMenu(std::static_pointer_cast<ui::View>(pressed.shared_from_this()));
    };
    label->tapAction = [weak](QVRichTextLabel&) {
        if (auto cell = weak.lock()) cell->doReply();
    };
    innerView()->addSubview(label);
    setRichLabel(label);

    seeMoreButton_ = ui::Button::create(ui::ButtonType::Custom, {12, 0, width - 24, 20});
    seeMoreButton_->setExclusiveTouch(true);
    seeMoreButton_->titleLabel()->setFont(typeset::Font::systemFont(12));
    const auto grey = gfx::Color::fromRgb(0x6D869F);
    seeMoreButton_->setTitleColor(grey);
    seeMoreButton_->setTitleColor(
        ColorQVAdd::colorByAddColor(grey, gfx::Color::fromWhite(0, 0.4), gfx::BlendMode::Normal),
        ui::ControlState::Highlighted);
    seeMoreButton_->setHidden(true);
    seeMoreButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto cell = weak.lock();
        if (!cell) return;
        QVAnalytics::shared().logEvent("v30_click_userpage_checkcomment");
        if (auto screen = cell->delegate()) screen->cellDidClickSeeMore(*cell, true);
    });
    innerView()->addSubview(seeMoreButton_);

    auto arrowImage = ImageResource::imageForKey("icon_comment_next");
    seeMoreArrow_ = ui::ImageView::create(arrowImage);
    seeMoreArrow_->setContentMode(ui::ContentMode::ScaleAspectFit);
    seeMoreArrow_->setUserInteractionEnabled(false);
    seeMoreArrow_->setHidden(true);
    const double arrowWidth = arrowImage && arrowImage->size().height > 0
                                  ? 11 * arrowImage->size().width / arrowImage->size().height
                                  : 11;
    seeMoreArrow_->setFrame({width - 24 - arrowWidth, 10 - 5.5, arrowWidth, 11});
    innerView()->addSubview(seeMoreArrow_);

    tapGesture_ = std::make_shared<ui::TapGestureRecognizer>();
    tapGesture_->addHandler([weak](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() != ui::kGestureRecognized) return;
        if (auto cell = weak.lock()) cell->doReply();
    });
    addGestureRecognizer(tapGesture_);
}

void QVFGCommentCell::setLayout(std::shared_ptr<QVFGLayout> layout) {
    QVFGCell::setLayout(layout);
    if (!layout) return;
    auto inner = innerView()->frame();
    inner.size.height = layout->height();
    innerView()->setFrame(inner);
    auto comment = base::as<QVFGCommentItem>(layout->item());
    auto& label = *richLabel();
    if (comment && comment->isSeeMore) {
        label.setHidden(true);
        seeMoreButton_->setHidden(false);
        seeMoreArrow_->setHidden(false);
        std::uint64_t count = 0;
        if (auto post = comment->item.lock()) count = post->commentCount;
        std::string title = "查看全部" + std::to_string(count) + "条评论";
        auto frame = seeMoreButton_->frame();
        frame.size.width = widthForFont(title, seeMoreButton_->titleLabel()->font()) + 1;
        seeMoreButton_->setFrame(frame);
        seeMoreButton_->setTitle(std::move(title));
        auto arrow = seeMoreArrow_->frame();
        arrow.origin.x = frame.maxX() - 2;
        seeMoreArrow_->setFrame(arrow);
        return;
    }
    seeMoreButton_->setHidden(true);
    seeMoreArrow_->setHidden(true);
    const auto& text = layout->richText();
    const double height = std::ceil((text ? text->size().height : 0) + 6);
    label.setLayout(text);
    label.setFrame({12, 0, screenWidth() - 24, height});
    label.setHidden(false);
}

void QVFGCommentCell::doReply() {
    if (!seeMoreButton_->hidden()) return;
    if (auto screen = delegate()) screen->cellDidClickComment(*this);
}
