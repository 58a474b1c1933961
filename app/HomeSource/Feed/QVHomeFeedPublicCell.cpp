#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "app/FansGroup/Views/QVLollipopSendControl.h"
#include "app/HomeSource/Feed/QVHomeFeedCells.h"
#include "app/HomeSource/Feed/QVHomeFeedLayout.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DateNSDateExt.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

QV_REGISTER_CLASS(QVHomeFeedPublicCell)

namespace {

gfx::Color publicHex(std::string_view text) { return ColorQVAdd::colorWithHexString(text).value_or(gfx::Color()); }

std::shared_ptr<ui::Label> publicLabel(std::shared_ptr<const typeset::Font> font, std::string_view color) {
    auto label = ui::Label::create();
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setFont(std::move(font));
    label->setTextColor(publicHex(color));
    return label;
}

std::string fansText(std::uint64_t count) {
    return ToolsHelper::shortFansCount(static_cast<std::int64_t>(count)) + "人";
}

} // namespace

// ---- The follow button

std::shared_ptr<AttentIOnBtn> AttentIOnBtn::create(const gfx::Rect& frame) {
    auto button = std::make_shared<AttentIOnBtn>(frame);
    button->build();
    return button;
}

AttentIOnBtn::AttentIOnBtn(const gfx::Rect& frame) : ui::View(frame) {}

void AttentIOnBtn::build() {
    setBackgroundColor(gfx::Color::whiteColor());
    setBorderWidth(0.5);
    setBorderColor(publicHex("e8e8e8"));
    setClipsToBounds(true);
    setCornerRadius(4);
    const auto b = bounds();
    imageView_ = ui::ImageView::create(ImageResource::imageForKey("concern"));
    imageView_->setContentMode(ui::ContentMode::Center);
    imageView_->setFrame({b.width() - 1 - 30, (b.height() - 25) / 2, 30, 25});
    line_ = ui::View::create({imageView_->frame().origin.x + 1 - 0.5, (b.height() - 12) / 2, 0.5, 12});
    line_->setBackgroundColor(publicHex("e8e8e8"));
    label_ = publicLabel(typeset::Font::systemFont(12), "828282");
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setFrame({line_->frame().origin.x + 0.5 - 44.5, (b.height() - 20) / 2, 44.5, 20});
    addSubview(label_);
    addSubview(line_);
    addSubview(imageView_);
}

void AttentIOnBtn::setType(std::int64_t style) {
    style_ = style;
    layout();
}

void AttentIOnBtn::unfold() {
    if (fansCount_ > 9) setType(kStyleUnfolded);
}

void AttentIOnBtn::setFansCount(std::uint64_t count) {
    fansCount_ = count;
    layout();
    label_->setText(fansText(fansCount_));
}

void AttentIOnBtn::addFansCount() { setFansCount(fansCount_ + 1); }

void AttentIOnBtn::select(std::function<void()> done) {
    setUserInteractionEnabled(false);
    imageView_->setImage(ImageResource::imageForKey("concern_selected"));
    auto self = std::static_pointer_cast<AttentIOnBtn>(shared_from_this());
    base::DispatchQueue::main().after(std::chrono::milliseconds(500), [self, done = std::move(done)] {
        if (done) done();
        ui::View::animate(0.5, [self] { self->setHidden(true); });
    });
}

void AttentIOnBtn::layout() {
    auto frame = this->frame();
    if (style_ == kStyleUnfolded) {
        label_->setHidden(false);
        line_->setHidden(false);
        frame.size.width = 74;
        double labelWidth = 44.5;
        const double measured = widthForFont(fansText(fansCount_), typeset::Font::systemFont(12));
        if (measured > 44.5 && fansCount_ != 0) {
            labelWidth = measured + 10;
            frame.size.width = measured + 40;
        }
        const double h = frame.height();
        imageView_->setFrame({frame.width() - 1 - 30, (h - 25) / 2, 30, 25});
        line_->setFrame({imageView_->frame().origin.x + 1 - 0.5, (h - 12) / 2, 0.5, 12});
        label_->setFrame({line_->frame().maxX() + 0.5 - labelWidth, (h - 20) / 2, labelWidth, 20});
    } else if (style_ == kStyleFolded) {
        label_->setHidden(true);
        line_->setHidden(true);
        frame.size.width = 30;
        imageView_->setFrame({0, (frame.height() - 25) / 2, 30, 25});
    }
    frame.origin.x = QVHomeFeedLayout::screenWidth() - 10 - frame.width();
    setFrame(frame);
}

// ---- The public card

void QVHomeFeedPublicCell::load() { registClass<QVHomeFeedPublicCell>(QVHomeFeedLayout::kTypeNormal, 0); }

void QVHomeFeedPublicCell::buildViews() {
    QVHomeFeedCell::buildViews();
    const double W = screenWidth();
    const auto& inner = innerView();
    auto weak = weakSelf<QVHomeFeedPublicCell>();
    auto wallTap = [weak](const std::shared_ptr<ui::View>& view) {
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addHandler([weak](ui::GestureRecognizer& r) {
            if (r.state() != ui::kGestureRecognized) return;
            withDelegate(weak, [](QVHomeFeedCellDelegate& d, QVHomeFeedPublicCell& c) { d.cellDidClickWall(c); });
        });
        view->setUserInteractionEnabled(true);
        view->addGestureRecognizer(tap);
    };

    avatarView_ = QVWebImageView::create({12, 15, 30, 30});
    avatarView_->setClipsToBounds(true);
    avatarView_->setBackgroundColor(gfx::Color::fromWhite(0.909, 1));
    avatarView_->setCornerRadius(15);
    avatarView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    inner->addSubview(avatarView_);
    wallTap(avatarView_);
    nameLabel_ = publicLabel(typeset::Font::boldSystemFont(14), "2d2d2d");
    nameLabel_->setFrame({54, 15, 250, 20});
    inner->addSubview(nameLabel_);
    wallTap(nameLabel_);
    levelView_ = ui::ImageView::create();
    levelView_->setContentMode(ui::ContentMode::Left);
    levelView_->setFrame({57, 25, 22, 1});
    inner->addSubview(levelView_);
    timeLabel_ = publicLabel(typeset::Font::systemFont(10), "b6b6b6");
    timeLabel_->setFrame({54, 30, 200, 15});
    inner->addSubview(timeLabel_);
    wallTap(timeLabel_);

    attentBtn_ = AttentIOnBtn::create({W - 94, 15, 74, 25});
    auto follow = std::make_shared<ui::TapGestureRecognizer>();
    follow->addHandler([weak](ui::GestureRecognizer& r) {
        if (r.state() != ui::kGestureRecognized) return;
        withDelegate(weak, [](QVHomeFeedCellDelegate& d, QVHomeFeedPublicCell& c) { d.cellDidClickAttention(c); });
    });
    attentBtn_->addGestureRecognizer(follow);
    inner->addSubview(attentBtn_);

    showingLabel_ = publicLabel(typeset::Font::systemFont(12), "0babd1");
    showingLabel_->setFrame({W - 12 - 57, 15, 57, 26});
    showingLabel_->setClipsToBounds(true);
    showingLabel_->setCornerRadius(4);
    showingLabel_->setTextAlignment(ui::TextAlignment::Center);
    showingLabel_->setBorderWidth(0.5);
    showingLabel_->setBorderColor(publicHex("e8e8e8"));
    showingLabel_->setText("去看直播");
    inner->addSubview(showingLabel_);
    auto enter = std::make_shared<ui::TapGestureRecognizer>();
    enter->addHandler([weak](ui::GestureRecognizer& r) {
        if (r.state() != ui::kGestureRecognized) return;
        withDelegate(weak, [](QVHomeFeedCellDelegate& d, QVHomeFeedPublicCell& c) { d.cellDidClickEnter(c); });
    });
    showingLabel_->setUserInteractionEnabled(true);
    showingLabel_->addGestureRecognizer(enter);

    auto label = QVRichTextLabel::create({13, 58, W - 24, 0});
    label->setMaxLineCount(3);
    label->longPressAction = [weak](QVRichTextLabel& pressed) {
        if (auto cell = weak.lock()) cell->doShowMenu(std::static_pointer_cast<ui::View>(pressed.shared_from_this()));
    };
    label->tapAction = [weak](QVRichTextLabel&) {
        withDelegate(weak, [](QVHomeFeedCellDelegate& d, QVHomeFeedPublicCell& c) { d.cellDidClickSeeMore(c, false); });
    };
    label->linkTapAction = [weak](QVRichTextLabel&, const std::string& link) {
        withDelegate(weak, [&link](QVHomeFeedCellDelegate& d, QVHomeFeedPublicCell& c) { d.cellDidClickLink(c, link); });
    };
    inner->addSubview(label);
    setRichLabel(label);

    const auto blue = publicHex("1dabcf");
    seeMoreButon_ = ui::Button::create(ui::ButtonType::Custom, {11, 0, 62, 14});
    seeMoreButon_->setTitle(std::string("查看全部"));
    seeMoreButon_->setTitleColor(blue);
    seeMoreButon_->setTitleColor(ColorQVAdd::colorByChangeHueSaturationBrightnessAlpha(blue, 0, 0, -0.3, 0),
                                 ui::ControlState::Highlighted);
    seeMoreButon_->titleLabel()->setFont(typeset::Font::systemFont(14));
    seeMoreButon_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        withDelegate(weak, [](QVHomeFeedCellDelegate& d, QVHomeFeedPublicCell& c) { d.cellDidClickSeeMore(c, false); });
    });
    inner->addSubview(seeMoreButon_);

    coverView_ = QVWebImageView::create({12, 60, W - 24, W - 24});
    coverView_->setClipsToBounds(true);
    coverView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    coverView_->setUserInteractionEnabled(true);
    auto coverTap = std::make_shared<ui::TapGestureRecognizer>();
    coverTap->addHandler([weak](ui::GestureRecognizer& r) {
        if (r.state() != ui::kGestureRecognized) return;
        withDelegate(weak, [](QVHomeFeedCellDelegate& d, QVHomeFeedPublicCell& c) {
            d.cellDidClickImage(c, c.coverView(), 0);
        });
    });
    coverView_->addGestureRecognizer(coverTap);
    inner->addSubview(coverView_);
    rewardContainerView_ = ui::View::create({5, W - 24 - 5 - 18, 65, 18});
    rewardContainerView_->setUserInteractionEnabled(false);
    rewardCountlabel_ = publicLabel(typeset::Font::boldSystemFont(10), "ffffff");
    rewardCountlabel_->setTextAlignment(ui::TextAlignment::Right);
    rewardCountlabel_->setBackgroundColor(gfx::Color::fromWhite(0, 0.5));
    rewardCountlabel_->setFrame({0, 1, 50, 16});
    rewardCountlabel_->setCornerRadius(8);
    rewardCountlabel_->setClipsToBounds(true);
    lollipopView_ = ui::ImageView::create(ImageResource::imageForKey("lollipop"));
    lollipopView_->sizeToFit();
    lollipopView_->setFrame({6, 18 - lollipopView_->frame().height(), lollipopView_->frame().width(),
                             lollipopView_->frame().height()});
    rewardContainerView_->addSubview(rewardCountlabel_);
    rewardContainerView_->addSubview(lollipopView_);
    coverView_->addSubview(rewardContainerView_);
    picCountLabel_ = publicLabel(typeset::Font::systemFont(10), "ffffff");
    picCountLabel_->setTextAlignment(ui::TextAlignment::Center);
    picCountLabel_->setBackgroundColor(gfx::Color::fromWhite(0, 0.4));
    picCountLabel_->setFrame({W - 24 - 4 - 30, W - 24 - 5 - 17, 30, 17});
    picCountLabel_->setCornerRadius(8);
    picCountLabel_->setClipsToBounds(true);
    coverView_->addSubview(picCountLabel_);

    lineView_ = ui::View::create({0, 0, W, 0.5});
    lineView_->setBackgroundColor(gfx::Color::fromWhite(0.878));
    bottomLine_ = ui::View::create({0, 40, W, 0.5});
    bottomLine_->setBackgroundColor(gfx::Color::fromWhite(0.878));
    inner->addSubview(lineView_);
    inner->addSubview(bottomLine_);
    btnView_ = ui::View::create({0, 0, W - 24, 40});
    inner->addSubview(btnView_);
    likeBtn_ = makeIconButton();
    commentBtn_ = makeIconButton();
    rewardBtn_ = makeIconButton();
    const double width = std::floor(W / 3 - 2);
    likeBtn_->setFrame({0, 0, width, 40});
    commentBtn_->setFrame({std::floor(W / 3), 0, width, 40});
    rewardBtn_->setFrame({std::floor(2 * W / 3), 0, width, 40});
    likeBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        withDelegate(weak, [](QVHomeFeedCellDelegate& d, QVHomeFeedPublicCell& c) { d.cellDidClickLike(c); });
    });
    commentBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        withDelegate(weak, [](QVHomeFeedCellDelegate& d, QVHomeFeedPublicCell& c) { d.cellDidClickComment(c); });
    });
    auto control = QVLollipopSendControl::create(rewardBtn_->bounds());
    control->setDidChoice([weak](std::uint64_t count, bool isBreak) {
        withDelegate(weak, [count, isBreak](QVHomeFeedCellDelegate& d, QVHomeFeedPublicCell& c) {
            d.cellDidClickRewards(c, static_cast<std::size_t>(count), isBreak);
        });
    });
    rewardBtn_->addSubview(control);
    btnView_->addSubview(likeBtn_);
    btnView_->addSubview(commentBtn_);
    btnView_->addSubview(rewardBtn_);
    for (auto* button : {commentBtn_.get(), rewardBtn_.get()}) {
        auto line = ui::ImageView::create(vLineImage());
        line->setFrame({button->frame().origin.x, 0, 0.5, 40});
        line->setUserInteractionEnabled(false);
        btnView_->addSubview(line);
    }
}

void QVHomeFeedPublicCell::fillRewards() {
    auto post = layout() ? base::as<QVFGFeedNormalItem>(layout()->item()) : nullptr;
    if (!post) return;
    const std::string count = countText(post->rewardCount, "0");
    const std::string text = "X\u2008" + count + "\uFFFC";
    rewardCountlabel_->setText(text);
    auto frame = rewardCountlabel_->frame();
    frame.origin.x = 0;
    frame.size.width = widthForFont(text, typeset::Font::boldSystemFont(10)) + 28;
    rewardCountlabel_->setFrame(frame);
    rewardCountlabel_->setHidden(post->rewardCount == 0);
    lollipopView_->setHidden(post->rewardCount == 0);
    setIconImage(*rewardBtn_, "btn_icon_lollipop_fg", countText(post->rewardCount, "赞助"));
}

void QVHomeFeedPublicCell::setLayout(std::shared_ptr<QVHomeFeedLayout> layout) {
    QVHomeFeedCell::setLayout(std::move(layout));
    auto post = this->layout() ? base::as<QVFGFeedNormalItem>(this->layout()->item()) : nullptr;
    if (!post) return;
    const double W = screenWidth();
    avatarView_->setImageWithURL(post->avatarURL ? post->avatarURL->utf8() : std::string());
    nameLabel_->setText(post->anchorName ? post->anchorName->utf8() : std::string());
    const double nameWidth = std::min(250.0, widthForFont(nameLabel_->text(), typeset::Font::boldSystemFont(14)));
    levelView_->setFrame({54 + nameWidth + 3, 25, 22, 1});
    levelView_->setImage(LevelImageManager::getLevelImage(static_cast<std::int64_t>(post->anchorLevel), 0));
    timeLabel_->setText(DateNSDateExt::stringForFeed(*base::Date::make(static_cast<double>(post->timestamp) / 1000)));
    showingLabel_->setHidden(!post->isShowing);

    attentBtn_->setFansCount(post->fansCount);
    const auto user = QVApp::sharedApp().currentUser();
    const bool own = user && user->isLogined() && post->anchorId && user->userIdText() == post->anchorId->utf8();
    if (post->attented != 0 || post->isShowing || own) {
        attentBtn_->setHidden(true);
        attentBtn_->setUserInteractionEnabled(false);
        attentBtn_->imageView()->setImage(ImageResource::imageForKey("concern_selected"));
    } else {
        attentBtn_->setHidden(false);
        attentBtn_->setUserInteractionEnabled(true);
        attentBtn_->imageView()->setImage(ImageResource::imageForKey("concern"));
        attentBtn_->setType(post->fansCount > 10 ? AttentIOnBtn::kStyleUnfolded : AttentIOnBtn::kStyleFolded);
    }

    auto& label = *richLabel();
    const auto& text = this->layout()->richText();
    const std::size_t lines = text ? text->lineCount() : 0;
    label.setLayout(text);
    label.setFrame({13, 58, W - 24, text ? text->heightForLineCount(3) + 4 : 0});
    const auto& first = post->photos.empty() ? nullptr : post->photos.front();
    coverView_->setImageWithURL(first && first->largeURL ? first->largeURL->utf8() : std::string());
    seeMoreButon_->setHidden(lines < 4);
    double coverTop = 60;
    if (lines >= 4) {
        seeMoreButon_->setFrame({11, label.frame().maxY(), 62, 14});
        coverTop = seeMoreButon_->frame().maxY() + 10;
    } else if (lines >= 1) {
        coverTop = label.frame().maxY() + 8;
    }
    coverView_->setFrame({12, coverTop, W - 24, W - 24});

    picCountLabel_->setText(std::to_string(post->photos.size()) + "图");
    picCountLabel_->setHidden(post->photos.size() < 2);
    fillRewards();
    setIconImage(*rewardBtn_, "btn_icon_lollipop_fg", countText(post->rewardCount, "赞助"));

    const double h = this->layout()->height();
    lineView_->setFrame({0, h - 40 - 10 - 0.5, W, 0.5});
    btnView_->setFrame({0, lineView_->frame().maxY(), W - 24, 40});
    bottomLine_->setFrame({0, h - 10.5, W, 0.5});
    setIconImage(*likeBtn_, post->isLiked ? "xihuan2" : "xihuan", countText(post->likeCount, "喜欢"));
    setIconImage(*commentBtn_, "pinglun", countText(post->commentCount, "评论"));
}

void QVHomeFeedPublicCell::playLikeAnim() {
    auto post = layout() ? base::as<QVFGFeedNormalItem>(layout()->item()) : nullptr;
    if (!post) return;
    setIconImage(*likeBtn_, "xihuan2", countText(post->likeCount, "喜欢"));
    playAnimOnBtn(likeBtn_, false);
}

void QVHomeFeedPublicCell::playRewardAnim() { fillRewards(); }
