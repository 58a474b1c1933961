#include "app/FansGroup/Cells/QVFGRewardLabelCell.h"

#include <cmath>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/Emoticons/QVRichTextRunDelegate.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/gfx/Image.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextAttributes.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

QV_REGISTER_CLASS(QVFGRewardLabelCell)
QV_FG_CELL(QVFGRewardLabelCell, 6);

namespace {

constexpr double kSponsorTitleHeight = 15;

// "name[lollipop]Xcount" for each of the first four named sponsors.
std::shared_ptr<typeset::AttributedString> sponsorRankText(const QVFGFeedItem& post) {
    auto text = std::make_shared<typeset::AttributedString>();
    const auto& rank = post.rewardRank();
    if (!rank) return text;
    const auto font = typeset::Font::systemFont(13);
    const typeset::TextAttributes nameStyle(font, gfx::Color::fromRgb(0x424448));
    const typeset::TextAttributes countStyle(font, gfx::Color::fromRgb(0x9D9E9F));
    auto icon = ImageResource::imageForKey("icon_lollipop");
    const std::size_t shown = std::min(rank->size(), QVFGRewardLabelCell::kShownSponsors);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& sponsor = (*rank)[i];
        if (!sponsor || !sponsor->userName) continue;
        if (i > 0) text->append("，", nameStyle);
        text->append(sponsor->userName->utf8(), nameStyle);
        if (icon) {
            // The picture sits 2 points below the baseline, 13 points square.
            auto inlineIcon = QVRichTextRunDelegate::delegateWithImage(icon);
            inlineIcon->setAscent(11);
            inlineIcon->setDescent(2);
            inlineIcon->setWidth(13);
            auto run = std::make_shared<typeset::AttributedString>(*inlineIcon->attrString());
            run->setFont({0, run->length()}, font);
            text->append(*run);
        }
        text->append("X" + std::to_string(sponsor->count), countStyle);
    }
    return text;
}

} // namespace

void QVFGRewardLabelCell::buildViews() {
    QVFGCell::buildViews();
    auto weak = weakSelf<QVFGRewardLabelCell>();
    const auto font = typeset::Font::systemFont(13);
    const auto grey = gfx::Color::fromRgb(0x6D869F);

    labelTitle_ = ui::Label::create();
    labelTitle_->setFont(font);
    labelTitle_->setText("赞助榜");
    labelTitle_->setTextColor(grey);
    labelTitle_->setBackgroundColor(gfx::Color::clearColor());
    labelTitle_->sizeToFit();
    labelTitle_->setFrame({12, 0, labelTitle_->frame().width(), kSponsorTitleHeight});
    contentView()->addSubview(labelTitle_);

    const auto title = labelTitle_->frame();
    labelCount_ = ui::Label::create({title.maxX(), 0, 0, std::ceil(title.height())});
    labelCount_->setFont(font);
    labelCount_->setTextColor(grey);
    labelCount_->setBackgroundColor(gfx::Color::clearColor());
    contentView()->addSubview(labelCount_);

    labelRank_ = QVRichTextLabel::create({0, std::ceil(title.maxY()) - title.height(), 0, title.height()});
    labelRank_->setMaxLineCount(1);
    labelRank_->setUserInteractionEnabled(false);
    contentView()->addSubview(labelRank_);

    tap_ = std::make_shared<ui::TapGestureRecognizer>();
    tap_->addHandler([weak](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() != ui::kGestureRecognized) return;
        auto cell = weak.lock();
        if (!cell) return;
        QVAnalytics::shared().logEvent("v30_click_userpage_checkinfo");
        if (auto screen = cell->delegate()) screen->cellDidClickSeeMore(*cell, false);
    });
    innerView()->addGestureRecognizer(tap_);
}

void QVFGRewardLabelCell::setLayout(std::shared_ptr<QVFGLayout> layout) {
    QVFGCell::setLayout(layout);
    if (!layout) return;
    const double width = screenWidth();
    const double height = std::ceil(layout->height());
    setFrame({frame().origin.x, frame().origin.y, width, height});
    contentView()->setFrame({0, 0, width, height});
    innerView()->setFrame({0, 0, width, height});

    auto post = base::as<QVFGFeedItem>(layout->item());
    const std::uint64_t count = post ? post->rewardCount : 0;
    std::string countText = "(" + std::to_string(count) + "): ";
    auto countFrame = labelCount_->frame();
    countFrame.size.width = sizeForFont(countText, labelCount_->font(), {9999, kSponsorTitleHeight},
                                        typeset::LineBreakMode::WordWrap)
                                .width;
    labelCount_->setFrame(countFrame);
    labelCount_->setText(std::move(countText));

    auto rankFrame = labelRank_->frame();
    rankFrame.origin.x = countFrame.maxX();
    rankFrame.size.width = std::ceil(width - countFrame.maxX() - 12);
    auto text = post ? sponsorRankText(*post) : std::make_shared<typeset::AttributedString>();
    auto textLayout = QVRichTextLayout::layoutWithText(text, {rankFrame.width(), 9999});
    labelRank_->setLayout(textLayout);
    labelRank_->setFrame(rankFrame);
}

std::string QVFGRewardLabelCell::displayedText() const {
    auto post = layout() ? base::as<QVFGFeedItem>(layout()->item()) : nullptr;
    if (!post) return {};
    return "赞助榜(" + std::to_string(post->rewardCount) + ")";
}
