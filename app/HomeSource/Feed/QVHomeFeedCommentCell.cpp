#include <cmath>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/HomeSource/Feed/QVHomeFeedCells.h"
#include "app/HomeSource/Feed/QVHomeFeedLayout.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVHomeFeedCommentCell)

void QVHomeFeedCommentCell::load() { registClass<QVHomeFeedCommentCell>(QVHomeFeedLayout::kTypeComment, 1); }

void QVHomeFeedCommentCell::buildViews() {
    QVHomeFeedCell::buildViews();
    const double W = screenWidth();
    // Comment rows join the post's card: no gap above them.
    auto inner = innerView()->frame();
    inner.origin.y = 0;
    inner.size.height = 0;
    innerView()->setFrame(inner);

    auto weak = weakSelf<QVHomeFeedCommentCell>();
    auto label = QVRichTextLabel::create({12, 0, W - 24, 0});
    label->setContentInsets({0, 0, 0, 0});
    label->tapAction = [weak](QVRichTextLabel&) {
        auto cell = weak.lock();
        if (!cell || !cell->layout()) return;
        auto comment = base::as<QVFGCommentItem>(cell->layout()->item());
        if (!comment || comment->isSeeMore) return;
        if (auto d = cell->delegate()) d->cellDidClickComment(*cell);
    };
    label->longPressAction = [weak](QVRichTextLabel& pressed) {
        if (auto cell = weak.lock()) cell->doShowMenu(std::static_pointer_cast<ui::View>(pressed.shared_from_this()));
    };
    innerView()->addSubview(label);
    setRichLabel(label);

    const auto blue = ColorQVAdd::colorWithHexString("6d869f").value_or(gfx::Color());
    seeMoreButton_ = ui::Button::create(ui::ButtonType::Custom, {12, 0, 200, 29});
    seeMoreButton_->setExclusiveTouch(true);
    seeMoreButton_->titleLabel()->setFont(typeset::Font::systemFont(12));
    seeMoreButton_->setTitleColor(blue);
    seeMoreButton_->setTitleColor(ColorQVAdd::colorByAddColor(blue, gfx::Color::fromWhite(0, 0.4), gfx::BlendMode::Normal),
                                  ui::ControlState::Highlighted);
    seeMoreButton_->setHidden(true);
    seeMoreButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        withDelegate(weak, [](QVHomeFeedCellDelegate& d, QVHomeFeedCommentCell& c) {
            QVAnalytics::shared().logEvent("v30_attention_click_view_all");
            d.cellDidClickSeeMore(c, true);
        });
    });
    innerView()->addSubview(seeMoreButton_);
    auto arrowImage = ImageResource::imageForKey("information_more_go");
    seeMoreArrow_ = ui::ImageView::create(arrowImage);
    seeMoreArrow_->sizeToFit();
    seeMoreArrow_->setUserInteractionEnabled(false);
    seeMoreArrow_->setHidden(true);
    seeMoreButton_->addSubview(seeMoreArrow_);
}

void QVHomeFeedCommentCell::setLayout(std::shared_ptr<QVHomeFeedLayout> layout) {
    QVHomeFeedCell::setLayout(std::move(layout));
    auto inner = innerView()->frame();
    inner.origin.y = 0;
    inner.size.height = contentView()->bounds().height();
    innerView()->setFrame(inner);
    auto comment = this->layout() ? base::as<QVFGCommentItem>(this->layout()->item()) : nullptr;
    if (!comment) return;
    auto& label = *richLabel();
    if (comment->isSeeMore) {
        label.setHidden(true);
        auto post = comment->item.lock();
        const std::string title = "查看全部" + std::to_string(post ? post->commentCount : 0) + "条评论";
        seeMoreButton_->setTitle(title);
        const double width = widthForFont(title, typeset::Font::systemFont(12));
        seeMoreButton_->setFrame({12, 0, width + 15, 29});
        seeMoreButton_->setTitleEdgeInsets({2, 0, 15, 15});
        seeMoreButton_->setHidden(false);
        auto arrow = seeMoreArrow_->frame();
        arrow.origin = {width + 5, 2.5};
        seeMoreArrow_->setFrame(arrow);
        seeMoreArrow_->setHidden(false);
        return;
    }
    const auto& text = this->layout()->richText();
    label.setLayout(text);
    label.setFrame({12, 0, screenWidth() - 24, std::ceil(text ? text->size().height : 0)});
    label.setHidden(false);
    seeMoreButton_->setHidden(true);
    seeMoreArrow_->setHidden(true);
}
