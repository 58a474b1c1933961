#include "app/LiveHouse/Views/QVInformationRankCell.h"

#include <algorithm>

#include "app/LiveHouse/Views/QVInformationLayout.h"
#include "app/LiveHouse/Views/TopThreeView.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"

QVInformationRankCell::QVInformationRankCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVBaseInformationCell(style, std::move(reuseIdentifier)) {
    topThreeView_ = TopThreeView::create({10, 15, DeviceQVAdd::screenSize().width - 20, 155});
    innerView()->addSubview(topThreeView_);
}

void QVInformationRankCell::setLayout(std::shared_ptr<QVInformationLayout> layout) {
    QVBaseInformationCell::setLayout(layout);
    if (!layout || layout->rankUsers().empty()) return;
    const auto& users = layout->rankUsers();
    TopThreeView::RankList first(users.begin(), users.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(3, users.size())));
    setHeight(*topThreeView_, layout->height() - 15);
    topThreeView_->setRankUsers(std::move(first));
}
