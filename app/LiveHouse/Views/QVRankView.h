#pragma once

// The gift total rank block of the live-house anchor home page: a white
// panel headed by the ranking board titled "礼物总榜" (clipped to its title
// and podium) and one row per place from 4 to 10. Each feed rebuilds the
// rows; in live-house mode a feed only hides the board. Main thread.

#include <memory>
#include <vector>

#include "platform/ui/View.h"

class LiveHouseGiftBoardView;
class LivingRankUserObject;
class QVRankUserTipCell;

class QVRankView : public ui::View {
public:
    using RankList = std::vector<std::shared_ptr<LivingRankUserObject>>;
    static constexpr double kRowHeight = 44;

    static std::shared_ptr<QVRankView> create(const gfx::Rect& frame);
    explicit QVRankView(const gfx::Rect& frame);

    bool isLiveHouse() const { return isLiveHouse_; }
    void setIsLiveHouse(bool liveHouse) { isLiveHouse_ = liveHouse; }
    const RankList& rankUsers() const { return rankUsers_; }
    void setRankUsers(RankList users);
    double getHeight() const;

    const std::shared_ptr<LiveHouseGiftBoardView>& giftBoardView() const { return giftBoardView_; }
    const std::vector<std::shared_ptr<QVRankUserTipCell>>& rows() const { return rows_; }
    std::string dumpClassName() const override { return "QVRankView"; }

private:
    void build();
    bool isLiveHouse_ = false;
    RankList rankUsers_;
    std::shared_ptr<LiveHouseGiftBoardView> giftBoardView_;
    std::vector<std::shared_ptr<QVRankUserTipCell>> rows_;
};
