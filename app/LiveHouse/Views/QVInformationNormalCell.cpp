#include "app/LiveHouse/Views/QVInformationNormalCell.h"

#include "app/LiveHouse/Views/AnchorPanelLook.h"
#include "app/LiveHouse/Views/QVInformationLayout.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Room/Models/LivingRankUserObject.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/ui/ImageView.h"

QVInformationNormalCell::QVInformationNormalCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVBaseInformationCell(style, std::move(reuseIdentifier)) {
    dropTopBand();
    const double W = DeviceQVAdd::screenSize().width;
    setFrame({0, 0, W, 44});
    const auto& card = innerView();
    rankLabel_ = anchor_look::label({10, 0, 30, 44}, 12, QVColorFromHex(0x2D2D2D));
    card->addSubview(rankLabel_);
    coinLabel_ = anchor_look::label({W - 25 - 100, 0, 100, 44}, 12, QVColorFromHex(0x828282), ui::TextAlignment::Right);
    card->addSubview(coinLabel_);
    nameLabel_ = anchor_look::label({0, 0, left(*coinLabel_), 44}, 12, QVColorFromHex(0x2D2D2D));
    card->addSubview(nameLabel_);
    levelImageView_ = ui::ImageView::create();
    levelImageView_->setFrame({0, 14.5, 30, 15});
    levelImageView_->setContentMode(ui::ContentMode::Center);
    card->addSubview(levelImageView_);
    coinImageView_ = ui::ImageView::create();
    coinImageView_->setFrame({W - 10 - 12, 16, 12, 12});
    card->addSubview(coinImageView_);
    bottomLine_ = ui::View::create({10, 44 - 0.5, W - 20, 0.5});
    bottomLine_->setBackgroundColor(QVColorFromHex(0xE8E8E8));
}

void QVInformationNormalCell::setLayout(std::shared_ptr<QVInformationLayout> layout) {
    QVBaseInformationCell::setLayout(layout);
    // On the cell itself, not the card; added once the cell is owned.
    if (!bottomLine_->superview()) addSubview(bottomLine_);
    auto entry = layout ? layout->rankUser() : nullptr;
    if (!entry) return;
    const std::string rank = std::to_string(entry->rankNum) + ".";
    rankLabel_->setText(rank);
    setLeft(*nameLabel_, left(*rankLabel_) + anchor_look::textWidth(*rankLabel_, rank) + 2);
    const std::string name = ToolsHelper::shortString(anchor_look::text(entry->nickName), 7);
    nameLabel_->setText(name);
    coinImageView_->setImage(anchor_look::skin("mark_present_luxury"));
    levelImageView_->setImage(LevelImageManager::getLevelImage(entry->level, 1));
    setLeft(*levelImageView_, left(*nameLabel_) + anchor_look::textWidth(*nameLabel_, name) + 5);
    coinLabel_->setText(std::to_string(entry->coins));
    bottomLine_->setHidden(entry->isLastObj);
}
