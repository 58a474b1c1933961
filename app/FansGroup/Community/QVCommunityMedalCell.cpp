#include "app/FansGroup/Community/QVCommunityMedalCell.h"

#include "app/FansGroup/QVActiveMedalImageView.h"
#include "app/FansGroup/QVCommunityMedalRankObject.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

QV_REGISTER_CLASS(QVCommunityMedalCell)

QVCommunityMedalCell::QVCommunityMedalCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseTableViewCell(style, std::move(reuseIdentifier)) {}

double QVCommunityMedalCell::tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) { return kRowHeight; }

void QVCommunityMedalCell::buildViews() {
    if (levelButton_) return;
    const double screenWidth = ui::Screen::main().bounds().width();
    setBackgroundColor(gfx::Color::whiteColor());
    levelButton_ = ui::Button::create(ui::ButtonType::Custom, {15, 4, 22, 27});
    levelButton_->titleLabel()->setFont(typeset::Font::systemFont(14));
    levelButton_->setTitleColor(gfx::Color::fromRgb(0x2D2D2D));
    levelButton_->setBackgroundColor(gfx::Color::clearColor());
    levelButton_->setUserInteractionEnabled(false);
    contentView()->addSubview(levelButton_);
    userName_ = ui::Label::create({levelButton_->frame().maxX() + 5, 0, 0, kRowHeight});
    userName_->setFont(typeset::Font::systemFont(14));
    userName_->setTextColor(gfx::Color::fromRgb(0x2D2D2D));
    userName_->setBackgroundColor(gfx::Color::clearColor());
    contentView()->addSubview(userName_);
    medalImageView_ = QVWebImageView::create({0, 10, 19, 15});
    medalImageView_->setBackgroundColor(gfx::Color::clearColor());
    contentView()->addSubview(medalImageView_);
    activeMedalImageView_ = QVActiveMedalImageView::medalImageViewWithOrigin({0, 10});
    contentView()->addSubview(activeMedalImageView_);
    experienceLabel_ = ui::Label::create({screenWidth - 165, 0, 150, kRowHeight});
    experienceLabel_->setFont(typeset::Font::systemFont(14));
    experienceLabel_->setTextColor(gfx::Color::fromRgb(0x828282));
    experienceLabel_->setBackgroundColor(gfx::Color::clearColor());
    experienceLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(experienceLabel_);
    lineView_ = std::make_shared<ui::View>(gfx::Rect{20, 34.5, screenWidth - 40, 0.5});
    lineView_->setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    contentView()->addSubview(lineView_);
}

void QVCommunityMedalCell::setObject(base::ObjectPtr object) {
    BaseTableViewCell::setObject(object);
    buildViews();
    auto row = std::dynamic_pointer_cast<QVCommunityMedalRankObject>(object);
    if (!row) return;
    if (row->rank >= 1 && row->rank <= 3) {
        levelButton_->setImage(ImageResource::QVImageNamed("rank_icon_" + std::to_string(row->rank)));
        levelButton_->setTitle(std::nullopt);
    } else {
        levelButton_->setImage(nullptr);
        levelButton_->setTitle(std::to_string(row->rank));
    }
    userName_->setText(row->userName ? row->userName->utf8() : std::string());
    auto nameFrame = userName_->frame();
    nameFrame.size.width = userName_->sizeThatFits({1e6, kRowHeight}).width;
    userName_->setFrame(nameFrame);
    experienceLabel_->setText(row->rightDesc());

    medalImageView_->setHidden(true);
    activeMedalImageView_->setHidden(true);
    auto url = row->url();
    if (!url) return;
    const double left = nameFrame.maxX() + 5;
    if (row->medalType == QVCommunityMedalRankObject::ConsumeRank) {
        auto frame = medalImageView_->frame();
        frame.origin.x = left;
        medalImageView_->setFrame(frame);
        medalImageView_->setHidden(false);
        medalImageView_->setImageWithURL(url->utf8());
    } else {
        auto frame = activeMedalImageView_->frame();
        frame.origin.x = left;
        activeMedalImageView_->setFrame(frame);
        activeMedalImageView_->setHidden(false);
        activeMedalImageView_->setMedalName(row->activeStage ? std::optional<std::string>(row->activeStage->utf8())
                                                             : std::nullopt,
                                            url->utf8());
    }
}
