#pragma once

#include <memory>
#include <string>

#include "app/BaseUI/BaseTableViewCell.h"

class QVCommunityCell;

// What community rows tell the panel; every operation is optional and a row
// sends nothing without a delegate.
class QVCommunityCellDelegate {
public:
    virtual ~QVCommunityCellDelegate() = default;
    virtual void cellDidClickNotice(QVCommunityCell&) {}
    virtual void cellDidClickRank(QVCommunityCell&) {}
    virtual void cellDidClickTitle(QVCommunityCell&) {}
    virtual void cellDidClickWealth(QVCommunityCell&) {}
    virtual void didSelectLinkWithURL(QVCommunityCell&, const std::string& /*url*/) {}
    virtual void cellDidClickGetHotCircle(QVCommunityCell&) {}
    virtual void cellDidClickPersonalTask(QVCommunityCell&) {}
    virtual void cellDidClickTeamTask(QVCommunityCell&) {}
    virtual void cellDidClickFreeHotCircle(QVCommunityCell&) {}
    virtual void cellDidClickNonfreeHotCircle(QVCommunityCell&) {}
};

// The base of every community row: a table cell with a weak link to the
// panel. Main thread.
class QVCommunityCell : public BaseTableViewCell {
    QV_CLASS(QVCommunityCell, BaseTableViewCell)
public:
    using BaseTableViewCell::BaseTableViewCell;

    std::shared_ptr<QVCommunityCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVCommunityCellDelegate> delegate) { delegate_ = std::move(delegate); }

    // The portrait screen width the rows lay themselves out from.
    static double screenWidth();

private:
    std::weak_ptr<QVCommunityCellDelegate> delegate_;
};
