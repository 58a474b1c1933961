#pragma once

// Feed row 4: the viewer's day and month check-in rankings (a check-in rank
// item) in the rank lists' fixed preview; a touch on the lists asks the feed
// screen to open the calendar on the list shown. Main thread only.

#include <cstdint>
#include <memory>

#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/Checkin/QVFGCheckinRankView.h"

class QVFGCheckinRankCell : public QVFGCell, public QVFGCheckinRankViewDelegate {
    QV_CLASS(QVFGCheckinRankCell, QVFGCell)
public:
    using QVFGCell::QVFGCell;

    void setLayout(std::shared_ptr<QVFGLayout> layout) override;

    // The list the user asked to open: 0 day, 1 month.
    std::int64_t cIndex = 0;
    const std::shared_ptr<QVFGCheckinRankView>& checkRank() const { return checkRank_; }

    void triggerGoCheckList(std::int64_t index) override;

    // The month rank's bubble text: "第N名", or "999+" from 1000 on.
    static std::string bubbleText(std::int64_t monthRank);

protected:
    void buildViews() override;

private:
    std::shared_ptr<QVFGCheckinRankView> checkRank_;
};
