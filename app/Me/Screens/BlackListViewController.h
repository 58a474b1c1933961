#pragma once

// "黑名单": the users the signed-in user has blocked, 20 a page (see
// QVMeListController). "移出" takes a user off the list at once (no
// confirmation) and shows the tip "移出黑名单成功"; a row opens the user's
// personal page. The settings screen opens it.

#include <memory>

#include "app/Me/Screens/QVMeListController.h"
#include "platform/ui/View.h"

namespace ui {
class Label;
}

// The yellow tip that slides out below the bar for a second, then goes.
class TipStatusView : public ui::View {
public:
    static std::shared_ptr<TipStatusView> create(const gfx::Rect& frame);
    explicit TipStatusView(const gfx::Rect& frame);  // use create()

    // Made on first use with the tip's frame at that moment.
    const std::shared_ptr<ui::Label>& titleLabel();
    // Sets the label's text only.
    void setTitle(const std::string& title);
    // Puts the tip's bottom at y = 64 in `view` and slides it down by its
    // height over 1 s, then removes it. Nothing for a null view.
    void showInView(const std::shared_ptr<ui::View>& view);
    void layoutSubviews() override {}

private:
    std::shared_ptr<ui::Label> titleLabel_;
};

class BlackListViewController : public QVMeListController {
public:
    void removeOutBlack(QVMeBaseCell& cell) override;
    // A new tip each time: as wide as the view, 44 high, "移出黑名单成功".
    std::shared_ptr<TipStatusView> statusView();
    // The last tip shown (tests).
    const std::shared_ptr<TipStatusView>& lastTip() const { return lastTip_; }

protected:
    std::string ownTitle() const override { return "黑名单"; }
    std::optional<std::string> ownerId() const override;
    std::string ownerKey() const override { return "fanId"; }
    std::shared_ptr<BaseRequest> sendPage(const std::shared_ptr<const base::Dictionary>& parameters, PageDone done,
                                          Failed failed) override;
    std::int64_t emptyPlaceholderType() const override { return 11; }
    std::shared_ptr<QVMeBaseCell> makeCell() override;
    std::string cellIdentifier() const override { return "SetBlackListCell"; }
    void fillCell(QVMeBaseCell& cell, const base::ObjectPtr& row) override;
    std::string userIdOf(const base::ObjectPtr& row) const override;
    std::string roomEvent() const override { return "v30_click_mine_attentiontopage"; }
    std::string pageEvent() const override { return "v30_click_mine_attentiontopage"; }
    bool opensRooms() const override { return false; }

private:
    std::shared_ptr<TipStatusView> lastTip_;
};
