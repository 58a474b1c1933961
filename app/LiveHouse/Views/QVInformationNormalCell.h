#pragma once

// One gift-ranking entry of the information page from the fourth place on:
// "4.", the name cut at display length 7, the level badge, the coins and the
// coin icon, with a bottom line except under the last entry. Main thread.

#include "app/LiveHouse/Views/QVBaseInformationCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

class QVInformationNormalCell : public QVBaseInformationCell {
public:
    QVInformationNormalCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    void setLayout(std::shared_ptr<QVInformationLayout> layout) override;

    const std::shared_ptr<ui::Label>& rankLabel() const { return rankLabel_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::ImageView>& levelImageView() const { return levelImageView_; }
    const std::shared_ptr<ui::Label>& coinLabel() const { return coinLabel_; }
    const std::shared_ptr<ui::ImageView>& coinImageView() const { return coinImageView_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }
    std::string dumpClassName() const override { return "QVInformationNormalCell"; }

private:
    std::shared_ptr<ui::Label> rankLabel_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> levelImageView_;
    std::shared_ptr<ui::Label> coinLabel_;
    std::shared_ptr<ui::ImageView> coinImageView_;
    std::shared_ptr<ui::View> bottomLine_;
};
