#pragma once

// The sponsor rank under a post on its detail page (row type 7, 149 high):
// "赞助榜" with the post's lollipop total, and four seats with the top
// sponsors' avatars, counts and names, a crown over the first. When the
// viewer may sponsor and is not among the sponsors, the fourth free seat is
// "我要上榜" with the hold-to-send lollipop control; other free seats read
// "虚位以待". The screen keeps one and gives it the post after each refresh
// and sponsorship. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/FansGroup/Cells/QVFGCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui
class QVFGFeedItem;
class QVFGRewardItem;
class QVLollipopSendControl;
class QVWebImageView;

class QVFGRewardRankCell : public QVFGCell {
    QV_CLASS(QVFGRewardRankCell, QVFGCell)
public:
    static constexpr std::size_t kSeats = 4;
    static constexpr double kRowHeight = 149;
    static constexpr double kAvatarSide = 56;

    using QVFGCell::QVFGCell;

    const std::shared_ptr<QVFGFeedItem>& item() const { return item_; }
    // Shows the post's rank and total.
    void setItem(std::shared_ptr<QVFGFeedItem> item);
    // Largest first (the post keeps its rank sorted); the first four show.
    const std::vector<std::shared_ptr<QVFGRewardItem>>& rewardItems() const { return rewardItems_; }
    void setRewardItems(std::vector<std::shared_ptr<QVFGRewardItem>> items);
    std::uint64_t totalRewardCount() const { return totalRewardCount_; }
    void setTotalRewardCount(std::uint64_t count);
    // Whether the viewer may sponsor from the row (not on the viewer's own post).
    bool canRewardBtn() const { return canRewardBtn_; }
    void setCanRewardBtn(bool canReward);

    // Passes the layout to the base only: the post comes through setItem.
    void setLayout(std::shared_ptr<QVFGLayout> layout) override;
    // A sponsor's avatar or name: the user's id to the screen.
    void didTapAvatar(std::size_t index);

    const std::shared_ptr<ui::Button>& rewardBtn() const { return rewardBtn_; }
    const std::shared_ptr<QVLollipopSendControl>& rewardControl() const { return rewardControl_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& titleIcon() const { return titleIcon_; }
    const std::shared_ptr<ui::Label>& xLabel() const { return xLabel_; }
    const std::shared_ptr<ui::Label>& totalLabel() const { return totalLabel_; }
    const std::array<std::shared_ptr<QVWebImageView>, kSeats>& avatars() const { return avatars_; }
    const std::array<std::shared_ptr<ui::Label>, kSeats>& countLabels() const { return countLabels_; }
    const std::array<std::shared_ptr<ui::ImageView>, kSeats>& countIcons() const { return countIcons_; }
    const std::array<std::shared_ptr<ui::Label>, kSeats>& nameLabels() const { return nameLabels_; }
    const std::shared_ptr<ui::ImageView>& crownView() const { return crownView_; }

protected:
    void buildViews() override;

private:
    void fillSeats();

    std::shared_ptr<QVFGFeedItem> item_;
    std::vector<std::shared_ptr<QVFGRewardItem>> rewardItems_;
    std::uint64_t totalRewardCount_ = 0;
    bool canRewardBtn_ = false;
    std::shared_ptr<ui::Button> rewardBtn_;
    std::shared_ptr<QVLollipopSendControl> rewardControl_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> titleIcon_;
    std::shared_ptr<ui::Label> xLabel_;
    std::shared_ptr<ui::Label> totalLabel_;
    std::array<std::shared_ptr<QVWebImageView>, kSeats> avatars_;
    std::array<std::shared_ptr<ui::Label>, kSeats> countLabels_;
    std::array<std::shared_ptr<ui::ImageView>, kSeats> countIcons_;
    std::array<std::shared_ptr<ui::Label>, kSeats> nameLabels_;
    std::shared_ptr<ui::ImageView> crownView_;
};
