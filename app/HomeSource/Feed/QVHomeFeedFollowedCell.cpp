#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/Emoticons/QVRichTextRunDelegate.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/HomeSource/Feed/QVHomeFeedCells.h"
#include "app/HomeSource/Feed/QVHomeFeedLayout.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DateNSDateExt.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedTextDrawing.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

QV_REGISTER_CLASS(QVHomeFeedFollowedCell)

namespace {

gfx::Color followedHex(std::string_view text) { return ColorQVAdd::colorWithHexString(text).value_or(gfx::Color()); }

std::shared_ptr<typeset::AttributedString> colored(std::string_view text, std::string_view color) {
    auto part = typeset::AttributedString::make(text);
    QVTextSetFont(*part, typeset::Font::systemFont(13), {0, part->length()});
    QVTextSetColor(*part, followedHex(color), {0, part->length()});
    return part;
}

std::shared_ptr<ui::Label> followedLabel(std::shared_ptr<const typeset::Font> font, std::string_view color) {
    auto label = ui::Label::create();
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setFont(std::move(font));
    label->setTextColor(followedHex(color));
    return label;
}

// As wide as its one line of text (a reused row's old width does not count).
void sizeLabel(ui::Label& label, double height) {
    auto frame = label.frame();
    frame.size = {std::ceil(widthForFont(label.text(), label.font())) + 1, height};
    label.setFrame(frame);
}

// Attributed text taller than its label is drawn from the label's top and cut
// at its bottom, so the label is as tall as its line and centred on the 13-point
// row, where the title's plain text is centred too.
void placeOnSponsorRow(ui::Label& label, double x, double width) {
    const double h = std::max(13.0, std::ceil(typeset::Font::systemFont(13)->lineHeight()));
    label.setFrame({x, (13 - h) / 2, width, h});
}

} // namespace

// ---- The sponsor strip

std::shared_ptr<SponsorRankView> SponsorRankView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<SponsorRankView>(frame);
    view->build();
    return view;
}

SponsorRankView::SponsorRankView(const gfx::Rect& frame) : ui::View(frame) {}

void SponsorRankView::build() {
    const auto font = typeset::Font::systemFont(13);
    titleView_ = ui::View::create({0, 0, 200, 13});
    titleView_->setBackgroundColor(gfx::Color::clearColor());
    titleLabel_ = followedLabel(font, "6d869f");
    titleLabel_->setText("赞助榜");
    titleLabel_->setFrame({0, 0, widthForFont("赞助榜", font), 13});
    countLabel_ = followedLabel(font, "6d869f");
    countLabel_->setFrame({titleLabel_->frame().maxX(), 0, 0, 13});
    titleView_->addSubview(titleLabel_);
    titleView_->addSubview(countLabel_);
    addSubview(titleView_);
    labelRank_ = followedLabel(font, "424448");
    labelRank_->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
    labelRank_->setFrame({0, 0, 0, 13});
    addSubview(labelRank_);
}

void SponsorRankView::setItem(std::shared_ptr<QVFGFeedItem> item) {
    item_ = std::move(item);
    if (!item_) return;
    const auto count = colored("(" + std::to_string(item_->rewardCount) + "): ", "6d869f");
    countLabel_->setAttributedText(count);
    placeOnSponsorRow(*countLabel_, titleLabel_->frame().maxX(),
                      widthForFont(count->string(), typeset::Font::systemFont(13)));
    const double W = QVHomeFeedLayout::screenWidth();
    placeOnSponsorRow(*labelRank_, countLabel_->frame().maxX(), std::ceil(W - 24 - countLabel_->frame().maxX()));

    auto line = typeset::AttributedString::make("");
    const auto lollipop = ImageResource::imageForKey("icon_lollipop");
    const auto& rank = item_->rewardRank();
    for (std::size_t i = 0; rank && i < rank->size() && i < 4; ++i) {
        const auto& entry = (*rank)[i];
        if (!entry || !entry->userName || entry->userName->utf8().empty()) continue;
        if (i > 0) line->append(*colored("，", "424448"));
        line->append(*colored(entry->userName->utf8(), "424448"));
        if (lollipop) {
            // 13 × 13, lowered 2 points below the baseline.
            auto badge = std::make_shared<QVRichTextRunDelegate>();
            badge->setObject(lollipop);
            badge->setWidth(13);
            badge->setAscent(11);
            badge->setDescent(2);
            line->append(*badge->attrString());
        }
        line->append(*colored("X" + std::to_string(entry->count), "9d9e9f"));
    }
    labelRank_->setAttributedText(line);
    placeLollipops(lollipop);
}

// A plain label leaves an inline picture's room empty, so each lollipop is laid
// over the room its run keeps on the line as the label lays it out (none past
// the ellipsis).
void SponsorRankView::placeLollipops(const std::shared_ptr<gfx::Image>& image) {
    for (const auto& view : lollipops_) view->removeFromSuperview();
    lollipops_.clear();
    const auto& text = labelRank_->attributedText();
    if (!image || !text || text->length() == 0) return;
    auto shown = std::make_shared<typeset::AttributedString>(*text);
    // Ranges first: setting a font merges runs, which would pull the list
    // from under a loop over it.
    std::vector<base::Range> unfonted;
    for (const auto& run : shown->runs())
        if (!run.attributes.font()) unfonted.push_back(run.range);
    for (const auto& range : unfonted) shown->setFont(range, labelRank_->font());
    typeset::AttributedTextOptions options;
    options.numberOfLines = 1;
    options.lastLineMode = typeset::LineBreakMode::TruncateTail;
    const auto b = labelRank_->bounds();
    const auto layout = typeset::layoutAttributedText(*shown, {b.width(), 0}, options);
    if (layout.lines.empty()) return;
    const auto& lineShown = *layout.lines.front();
    const double top = (b.height() - std::min(layout.size.height, b.height())) / 2;
    const double baseline = top + layout.baselines.front().y;
    for (const auto& run : lineShown.runs()) {
        if (!run->attributes().has(typeset::attr::kRunDelegate)) continue;
        const double x = lineShown.offsetForStringIndex(run->stringRange().location);
        auto view = ui::ImageView::create(image);
        view->setFrame({x, baseline - 11, 13, 13});
        labelRank_->addSubview(view);
        lollipops_.push_back(view);
    }
}

std::string SponsorRankView::displayedText() const {
    return titleLabel_->text() + countLabel_->displayedText() + labelRank_->displayedText();
}

// ---- The followed post

void QVHomeFeedFollowedCell::load() { registClass<QVHomeFeedFollowedCell>(QVHomeFeedLayout::kTypeNormal, 1); }

void QVHomeFeedFollowedCell::buildViews() {
    QVHomeFeedCell::buildViews();
    const double W = screenWidth();
    auto weak = weakSelf<QVHomeFeedFollowedCell>();
    const auto& inner = innerView();

    avatarView_ = QVWebImageView::create({12, 15, 30, 30});
    avatarView_->setClipsToBounds(true);
    avatarView_->setBackgroundColor(gfx::Color::fromWhite(0.909, 1));
    avatarView_->setCornerRadius(15);
    avatarView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    avatarView_->setUserInteractionEnabled(true);
    inner->addSubview(avatarView_);
    nameLabel_ = followedLabel(typeset::Font::boldSystemFont(14), "2d2d2d");
    nameLabel_->setFrame({54, 15, 0, 20});
    nameLabel_->setUserInteractionEnabled(true);
    inner->addSubview(nameLabel_);
    levelView_ = ui::ImageView::create();
    levelView_->setContentMode(ui::ContentMode::Left);
    levelView_->setFrame({54, 25, 22, 1});
    inner->addSubview(levelView_);
    timeLabel_ = followedLabel(typeset::Font::systemFont(10), "b6b6b6");
    timeLabel_->setFrame({54, 30, 0, 15});
    timeLabel_->setUserInteractionEnabled(true);
    inner->addSubview(timeLabel_);

    auto label = QVRichTextLabel::create({12, 58, W - 24, 0});
    label->setMaxLineCount(3);
    label->longPressAction = [weak](QVRichTextLabel& pressed) {
        if (auto cell = weak.lock()) cell->doShowMenu(std::static_pointer_cast<ui::View>(pressed.shared_from_this()));
    };
    label->tapAction = [weak](QVRichTextLabel&) {
        withDelegate(weak, [](QVHomeFeedCellDelegate& d, QVHomeFeedFollowedCell& c) { d.cellDidClickSeeMore(c, false); });
    };
    label->linkTapAction = [weak](QVRichTextLabel&, const std::string& link) {
        withDelegate(weak, [&link](QVHomeFeedCellDelegate& d, QVHomeFeedFollowedCell& c) { d.cellDidClickLink(c, link); });
    };
    inner->addSubview(label);
    setRichLabel(label);

    const auto blue = followedHex("6d869f");
    seeMoreButon_ = ui::Button::create(ui::ButtonType::Custom, {5, 0, 82, 19});
    seeMoreButon_->setTitle(std::string("查看全部"));
    seeMoreButon_->setTitleColor(blue);
    seeMoreButon_->setTitleColor(ColorQVAdd::colorByChangeHueSaturationBrightnessAlpha(blue, 0, 0, -0.3, 0),
                                 ui::ControlState::Highlighted);
    seeMoreButon_->titleLabel()->setFont(typeset::Font::systemFont(17));
    seeMoreButon_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        withDelegate(weak, [](QVHomeFeedCellDelegate& d, QVHomeFeedFollowedCell& c) { d.cellDidClickSeeMore(c, false); });
    });
    inner->addSubview(seeMoreButon_);

    personalBtn_ = ui::Button::create(ui::ButtonType::Custom);
    personalBtn_->setBackgroundColor(gfx::Color::clearColor());
    personalBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        withDelegate(weak, [](QVHomeFeedCellDelegate& d, QVHomeFeedFollowedCell& c) {
            d.cellDidClickPersonalPage(c, c.personalBtn());
        });
    });

    for (std::size_t i = 0; i < kMaxPictures; ++i) {
        auto image = QVWebImageView::create({0, 0, 10, 10});
        image->setContentMode(ui::ContentMode::ScaleAspectFill);
        image->setClipsToBounds(true);
        image->setTag(static_cast<std::int64_t>(i));
        image->setHidden(true);
        image->setBackgroundColor(gfx::Color::fromWhite(0, 0.04));
        image->setUserInteractionEnabled(true);
        auto button = ui::Button::create(ui::ButtonType::Custom, image->bounds());
        button->setExclusiveTouch(true);
        std::weak_ptr<QVWebImageView> weakImage = image;
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak, weakImage](ui::Control&) {
            auto picture = weakImage.lock();
            if (!picture) return;
            withDelegate(weak, [&picture](QVHomeFeedCellDelegate& d, QVHomeFeedFollowedCell& c) {
                d.cellDidClickImage(c, picture, static_cast<std::size_t>(picture->tag()));
            });
        });
        image->addSubview(button);
        inner->addSubview(image);
        images_.push_back(image);
        imageButtons_.push_back(button);
    }

    sponsorView_ = SponsorRankView::create();
    sponsorView_->setHidden(true);
    inner->addSubview(sponsorView_);

    tapGr_ = std::make_shared<ui::TapGestureRecognizer>();
    tapGr_->addHandler([weak](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() != ui::kGestureRecognized) return;
        if (auto cell = weak.lock()) cell->tapPost();
    });
    inner->addGestureRecognizer(tapGr_);
    longGr_ = std::make_shared<ui::LongPressGestureRecognizer>();
    longGr_->setMinimumPressDuration(std::chrono::milliseconds(300));
    longGr_->addHandler([weak](ui::GestureRecognizer& recognizer) {
        if (auto cell = weak.lock()) cell->longClick(recognizer);
    });
    inner->addGestureRecognizer(longGr_);
}

void QVHomeFeedFollowedCell::tapPost() {
    QVAnalytics::shared().logEvent("v30_attention_click_to_dy_detail");
    auto target = delegate();
    if (!target) return;
    target->cellDidClickChangeBgColor(*this, 2);
    target->cellDidClickSeeMore(*this, false);
    // The release comes 0.8 s later; the cell stays until then.
    auto self = std::static_pointer_cast<QVHomeFeedFollowedCell>(shared_from_this());
    base::DispatchQueue::main().after(std::chrono::milliseconds(800), [self] {
        if (auto d = self->delegate()) d->cellDidClickChangeBgColor(*self, 1);
    });
}

void QVHomeFeedFollowedCell::longClick(const ui::GestureRecognizer& recognizer) {
    auto target = delegate();
    if (!target) return;
    target->cellDidClickChangeBgColor(*this, 2);
    if (recognizer.state() == ui::GestureRecognizerState::Ended) target->cellDidClickChangeBgColor(*this, 1);
}

void QVHomeFeedFollowedCell::setLayout(std::shared_ptr<QVHomeFeedLayout> layout) {
    QVHomeFeedCell::setLayout(std::move(layout));
    auto post = this->layout() ? base::as<QVFGFeedNormalItem>(this->layout()->item()) : nullptr;
    if (!post) return;
    const double W = screenWidth();
    const auto& inner = innerView();

    // Header.
    const bool hasAvatar = post->avatarURL && !post->avatarURL->utf8().empty();
    avatarView_->setHidden(!hasAvatar);
    const double left = hasAvatar ? avatarView_->frame().maxX() + 12 : 12;
    if (hasAvatar)
        avatarView_->setImageWithURL(post->avatarURL->utf8(), ImageResource::imageForKey("headIcon_small"), nullptr);
    levelView_->setImage((post->role & 4) ? LevelImageManager::getLevelImage(static_cast<std::int64_t>(post->anchorLevel), 0)
                                          : QVFGLayout::imageForRole(post->role));
    nameLabel_->setText(post->name ? post->name->utf8() : std::string());
    timeLabel_->setText(DateNSDateExt::stringForFeed(*base::Date::make(static_cast<double>(post->timestamp) / 1000)));
    sizeLabel(*nameLabel_, 20);
    sizeLabel(*timeLabel_, 15);
    nameLabel_->setFrame({left, 15, nameLabel_->frame().width(), 20});
    timeLabel_->setFrame({left, 45 - 15, timeLabel_->frame().width(), 15});
    levelView_->setFrame({nameLabel_->frame().maxX() + 3, nameLabel_->frame().midY() - 0.5, 22, 1});
    personalBtn_->setFrame({0, 0, std::max(nameLabel_->frame().maxX(), timeLabel_->frame().maxX()),
                            std::max(avatarView_->frame().maxY(), timeLabel_->frame().maxY())});
    // Over the avatar and the name, under the badge, the time and the rest.
    personalBtn_->removeFromSuperview();
    inner->insertSubviewAbove(personalBtn_, nameLabel_);

    // Text.
    auto& label = *richLabel();
    const auto& text = this->layout()->richText();
    label.setHidden(!text);
    std::size_t lines = 0;
    double h = 0;
    if (text) {
        lines = text->lineCount();
        h = text->heightForLineCount(label.maxLineCount());
        label.setLayout(text);
        label.setFrame({12, 58, W - 24, h + 4});
    }
    seeMoreButon_->setHidden(lines < 4);
    if (lines >= 4) seeMoreButon_->setFrame({label.frame().origin.x - 7, label.frame().maxY(), 82, 19});
    double top = avatarView_->frame().maxY() + 15;
    if (lines >= 4) top = seeMoreButon_->frame().maxY() + 10;
    else if (lines >= 1) top = label.frame().maxY() + 8;

    // Pictures.
    const std::size_t c = post->photos.size();
    const double s = QVHomeFeedLayout::imageSizeForMulti().width;
    const auto placeholder = ImageResource::imageForKey("qv_crazymodulebackground");
    double area = 0;
    for (std::size_t i = 0; i < kMaxPictures; ++i) {
        auto& image = images_[i];
        if (i >= c || !post->photos[i]) {
            image->setHidden(true);
            image->setImageWithURL(std::string(), placeholder, placeholder);
            continue;
        }
        const auto& photo = *post->photos[i];
        gfx::Size size{s, s};
        double x = 0, y = 0;
        if (c == 1) {
            size = QVHomeFeedLayout::imageSizeForSingle(photo.thumbSize);
            area = size.height;
        } else if (c <= 3) {
            x = static_cast<double>(i) * (s + 4);
            area = s;
        } else if (c == 4) {
            x = (i % 2) * (s + 4);
            y = static_cast<double>(i / 2) * (s + 4);
            area = 2 * s + 4;
        } else {
            x = static_cast<double>(i % 3) * (s + 4);
            y = static_cast<double>(i / 3) * (s + 4);
            area = static_cast<double>(i / 3 + 1) * (s + 4) - 4;
        }
        image->setFrame({12 + x, top + y, size.width, size.height});
        imageButtons_[i]->setFrame(image->bounds());
        image->setHidden(false);
        image->setImageWithURL(photo.thumbURL ? photo.thumbURL->utf8() : std::string(), placeholder, placeholder);
    }

    // Sponsors.
    if (post->rewardCount > 0) {
        sponsorView_->setFrame({12, top + area + 15, W - 24, 15});
        sponsorView_->setItem(post);
        sponsorView_->setHidden(false);
    } else {
        sponsorView_->setHidden(true);
        sponsorView_->setFrame({0, 0, 0, 0});
    }
}
