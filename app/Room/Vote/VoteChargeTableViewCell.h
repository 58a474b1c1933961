#pragma once
// The paid option row: a quick tap casts one vote; holding counts votes up,
// faster the longer it is held, to what the coins pay for, and letting go
// sends the count. Short of coins for one vote, an alert offers the recharge
// screen; after quick votes a tip says that holding repeats (three times at
// most, never after a held vote). Main thread only.

#include <memory>

#include "app/Room/Vote/VoteBaseTableViewCell.h"
#include "platform/ui/AlertView.h"

namespace ui {
class ImageView;
}

class VoteChargeTableViewCell : public VoteBaseTableViewCell, public ui::AlertViewDelegate {
    QV_CLASS(VoteChargeTableViewCell, VoteBaseTableViewCell)
public:
    static constexpr const char* kTipsCountKey = "voteTipsCount";

    explicit VoteChargeTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                     std::string reuseIdentifier = {});
    void didCreate() override;
    void setObject(base::ObjectPtr object) override;
    void voteClipBtnPressed();
    void voteBtnClipBtnUp();
    void showTip();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    const std::shared_ptr<ui::Label>& numOfPersonLabel() const { return numOfPersonLabel_; }
    const std::shared_ptr<ui::View>& tipView() const { return tipView_; }
    bool isLogined() const { return isLogined_; }

private:
    // The "剩余星币不足" alert that offers a recharge.
    void showCoinsShort();

    std::shared_ptr<ui::View> tipView_;
    std::shared_ptr<ui::Label> numOfPersonLabel_;
    bool isLogined_ = false;
};
