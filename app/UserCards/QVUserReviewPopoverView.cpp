#include "app/UserCards/QVUserReviewPopoverView.h"

#include <algorithm>

#include "app/BaseUI/BaseViewController.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/Room/UserCards/QVImpressionInfo.h"
#include "app/Room/UserCards/QVImpressionObject.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "app/UserCards/QVUCAvatarView.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

std::shared_ptr<QVUserReviewPopoverView> QVUserReviewPopoverView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVUserReviewPopoverView>(frame);
    view->setUp();
    return view;
}

QVUserReviewPopoverView::QVUserReviewPopoverView(const gfx::Rect& frame) : ui::View(frame) {}

QVUserReviewPopoverView::~QVUserReviewPopoverView() = default;

void QVUserReviewPopoverView::setUp() {
    backgroudView_ = ui::View::create(bounds());
    backgroudView_->setBackgroundColor(gfx::Color::fromRgb(0x000000, 0.3));
    addSubview(backgroudView_);
    contentView_ = ui::View::create({0, 0, kContentWidth, kContentHeight});
    contentView_->setCenter({bounds().midX(), bounds().midY()});
    contentView_->setBackgroundColor(gfx::Color::clearColor());
    addSubview(contentView_);
    blackbgView_ = ui::View::create({0, 45, 240, 258});
    blackbgView_->setBackgroundColor(gfx::Color::whiteColor());
    blackbgView_->setCornerRadius(5);
    contentView_->addSubview(blackbgView_);
    headImageBgView_ = ui::ImageView::create(ImageResource::imageForKey("guide_head_portrait"));
    headImageBgView_->setFrame({45, 0, 150, 95});
    contentView_->addSubview(headImageBgView_);
    headImageView_ = QVWebImageView::create({70, 0, 100, 100});
    headImageView_->setCornerRadius(50);
    headImageView_->setBorderWidth(4);
    headImageView_->setBorderColor(gfx::Color::whiteColor());
    headImageView_->setClipsToBounds(true);
    contentView_->addSubview(headImageView_);
    attentionBtn_ = ui::Button::create(ui::ButtonType::Custom, {70, headImageView_->frame().maxY() + 8, 100, 40});
    attentionBtn_->setCornerRadius(4);
    attentionBtn_->setClipsToBounds(true);
    attentionBtn_->setTitle("快来关注");
    attentionBtn_->setTitleColor(gfx::Color::whiteColor());
    attentionBtn_->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color::fromRgb(0x0BABD1), {100, 40}));
    attentionBtn_->setTitle("已经关注", ui::ControlState::Disabled);
    attentionBtn_->setTitleColor(gfx::Color::fromRgb(0x828282), ui::ControlState::Disabled);
    attentionBtn_->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color::fromRgb(0xF1F1F1), {100, 40}),
                                      ui::ControlState::Disabled);
    contentView_->addSubview(attentionBtn_);
    descLabel_ = ui::Label::create({20, attentionBtn_->frame().maxY() + 15, 200, 25});
    descLabel_->setFont(typeset::Font::systemFont(12));
    descLabel_->setTextColor(gfx::Color::fromRgb(0x828282));
    descLabel_->setTextAlignment(ui::TextAlignment::Center);
    descLabel_->setNumberOfLines(0);
    descLabel_->setBackgroundColor(gfx::Color::clearColor());
    contentView_->addSubview(descLabel_);
    std::weak_ptr<QVUserReviewPopoverView> weak = std::static_pointer_cast<QVUserReviewPopoverView>(sharedView());
    auto closeButton = ui::Button::create(ui::ButtonType::Custom, {205, 0, 35, 35});
    closeButton->setImage(ImageResource::imageForKey("recommend_guide_delete"));
    closeButton->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->close();
    });
    blackbgView_->addSubview(closeButton);
    const double tileWidth = (kContentWidth - 32) / 3;
    for (int i = 0; i < kTiles; ++i) {
        auto tile = ui::View::create({8 + (i % 3) * (tileWidth + 8), descLabel_->frame().maxY() + 15 + (i / 3) * 48, tileWidth, 40});
        tile->setBackgroundColor(gfx::Color::fromRgb(0x0BABD1, 0.4));
        tile->setTag(i);
        auto label = ui::Label::create(tile->bounds());
        label->setFont(typeset::Font::systemFont(14));
        label->setTextColor(gfx::Color::fromRgb(0x0BABD1));
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setBackgroundColor(gfx::Color::clearColor());
        tile->addSubview(label);
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addHandler([weak, i](ui::GestureRecognizer& r) {
            auto self = weak.lock();
            if (self && r.state() == ui::GestureRecognizerState::Ended) self->reviewTap(i);
        });
        tile->addGestureRecognizer(tap);
        contentView_->addSubview(tile);
        reviewViewArray_.push_back(tile);
        reviewLabelArray_.push_back(label);
    }
    // Taps on the backdrop stop here.
    addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>());
    dismissObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        kViewControllerDismissNotification, nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock()) self->close();
        });
}

void QVUserReviewPopoverView::setIsFollowed(bool followed) {
    isFollowed_ = followed;
    attentionBtn_->setEnabled(!followed);
}

std::size_t QVUserReviewPopoverView::tagCount() const {
    return impressionObj_ ? std::min<std::size_t>(impressionObj_->impressionArray.size(), kTiles) : 0;
}

// Only the first six tags have a tile.
void QVUserReviewPopoverView::setObject(std::shared_ptr<QVImpressionObject> object) {
    impressionObj_ = std::move(object);
    const auto text = [](const std::shared_ptr<base::String>& s) { return s ? s->utf8() : std::string(); };
    descLabel_->setText(impressionObj_ ? text(impressionObj_->impressionDesc) : std::string());
    const std::string head = impressionObj_ ? text(impressionObj_->anchorHeadUrl) : std::string();
    if (userCardsImageURLAllowed(head)) headImageView_->setImageWithURL(head);
    const std::size_t tags = tagCount();
    for (std::size_t i = 0; i < static_cast<std::size_t>(kTiles); ++i) {
        const bool used = i < tags;
        reviewLabelArray_[i]->setText(used ? text(impressionObj_->impressionArray[i]->impresssionName) : std::string());
        reviewViewArray_[i]->setAlpha(used || tags > 5 ? 1.0 : 0.2);
    }
}

void QVUserReviewPopoverView::popFromView(const std::shared_ptr<ui::View>& view, bool) {
    auto window = view ? view->window() : nullptr;
    if (!window) return;
    window->addSubview(sharedView());
    contentView_->setAlpha(0);
    contentView_->setTransform(gfx::AffineTransform::scale(0.7, 0.7));
    auto content = contentView_;
    ui::View::animate(0.6, 0, ui::AnimationOptions::CurveEaseOut, [content] {
        content->setTransform(gfx::AffineTransform::identity());
        content->setAlpha(1);
    }, nullptr);
}

void QVUserReviewPopoverView::reviewTap(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= tagCount() || closing_) return;
    QVAnalytics::shared().logEvent("click_user_review");
    auto tag = impressionObj_->impressionArray[static_cast<std::size_t>(index)];
    if (impressionTapAction) impressionTapAction(tag && tag->impressionId ? tag->impressionId->utf8() : std::string());
    std::vector<std::shared_ptr<ui::View>> others;
    for (std::size_t i = 0; i < tagCount(); ++i)
        if (static_cast<int>(i) != index) others.push_back(reviewViewArray_[i]);
    std::weak_ptr<QVUserReviewPopoverView> weak = std::static_pointer_cast<QVUserReviewPopoverView>(sharedView());
    ui::View::animate(1.0, 0, ui::AnimationOptions::None, [others] {
        for (const auto& tile : others) tile->setAlpha(0.4);
    }, [weak](bool) {
        if (auto self = weak.lock()) self->close();
    });
}

void QVUserReviewPopoverView::close() {
    if (closing_) return;
    closing_ = true;
    QVAnalytics::shared().logEvent("close_user_review");
    auto self = std::static_pointer_cast<QVUserReviewPopoverView>(sharedView());
    auto content = contentView_;
    ui::View::animate(0.1, 0, ui::AnimationOptions::CurveEaseOut, [self, content] {
        self->setAlpha(0);
        content->setTransform(gfx::AffineTransform::scale(0.7, 0.7));
    }, [self, content](bool) {
        content->setTransform(gfx::AffineTransform::identity());
        self->removeFromSuperview();
    });
}
