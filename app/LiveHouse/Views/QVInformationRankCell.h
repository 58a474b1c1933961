#pragma once

// The ranking row of the information page: the podium of the first three
// givers; the rest follow as entry rows. Main thread.

#include "app/LiveHouse/Views/QVBaseInformationCell.h"

class TopThreeView;

class QVInformationRankCell : public QVBaseInformationCell {
public:
    QVInformationRankCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    void setLayout(std::shared_ptr<QVInformationLayout> layout) override;
    const std::shared_ptr<TopThreeView>& topThreeView() const { return topThreeView_; }
    std::string dumpClassName() const override { return "QVInformationRankCell"; }

private:
    std::shared_ptr<TopThreeView> topThreeView_;
};
