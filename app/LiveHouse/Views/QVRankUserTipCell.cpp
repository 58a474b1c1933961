#include "app/LiveHouse/Views/QVRankUserTipCell.h"

#include "app/LiveHouse/Views/AnchorPanelLook.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

std::shared_ptr<QVRankUserTipCell> QVRankUserTipCell::create() {
    auto row = std::make_shared<QVRankUserTipCell>();
    row->build();
    return row;
}

QVRankUserTipCell::QVRankUserTipCell() : ui::View({0, 0, ui::Screen::main().bounds().size.width, kHeight}) {}

void QVRankUserTipCell::build() {
    const double W = width(*this);
    rankLabel_ = anchor_look::label({28, 0, 18, kHeight}, 12, QVColorFromHex(0x828282));
    addSubview(rankLabel_);
    levelView_ = ui::ImageView::create();
    levelView_->setFrame({right(*rankLabel_), 14.5, 30, 15});
    levelView_->setContentMode(ui::ContentMode::Center);
    addSubview(levelView_);
    coinLabel_ = anchor_look::label({W - 51 - 100, 0, 100, kHeight}, 12, QVColorFromHex(0x828282), ui::TextAlignment::Right);
    addSubview(coinLabel_);
    nameLabel_ = anchor_look::label({left(*levelView_), 0, left(*coinLabel_) - left(*levelView_), kHeight}, 12,
                                    QVColorFromHex(0x414141));
    addSubview(nameLabel_);
    coinIcon_ = ui::ImageView::create();
    coinIcon_->setFrame({W - 32 - 15, 14.5, 15, 15});
    addSubview(coinIcon_);
    topLine_ = ui::View::create({24, 0, W - 48, 0.5});
    topLine_->setBackgroundColor(QVColorFromHex(0xD1D3D4));
    addSubview(topLine_);
    bottomLine_ = ui::View::create({24, kHeight - 0.5, W - 48, 0.5});
    bottomLine_->setBackgroundColor(QVColorFromHex(0xD1D3D4));
    addSubview(bottomLine_);
}

void QVRankUserTipCell::setRank(std::int64_t rank) {
    rankLabel_->setText(std::to_string(rank));
    coinIcon_->setImage(anchor_look::skin("mark_present_luxury"));
}

void QVRankUserTipCell::setLevel(std::int64_t level) {
    levelView_->setImage(LevelImageManager::getLevelImage(level, 1));
    const double x = levelView_->image() ? right(*levelView_) + 4 : left(*levelView_);
    nameLabel_->setFrame({x, 0, std::max(0.0, left(*coinLabel_) - x), kHeight});
}

void QVRankUserTipCell::setName(const std::string& name) { nameLabel_->setText(ToolsHelper::shortString(name, 7)); }

void QVRankUserTipCell::setCoins(std::int64_t coins) { coinLabel_->setText(std::to_string(coins)); }
