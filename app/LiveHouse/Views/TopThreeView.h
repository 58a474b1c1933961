#pragma once

// The podium of the information page's gift ranking under the title "礼物总榜":
// the first three givers on their steps. A tap on an occupied place's avatar
// runs the tap action (by default the small user card). Each podium keeps
// its own views. Main thread.

#include <functional>
#include <memory>
#include <vector>

#include "app/LiveHouse/Views/GiftPodium.h"
#include "platform/ui/View.h"

class LivingRankUserObject;

class TopThreeView : public ui::View {
public:
    using RankList = std::vector<std::shared_ptr<LivingRankUserObject>>;
    using TapAction = std::function<void(const std::shared_ptr<ui::View>& frame, const std::shared_ptr<LivingRankUserObject>& user)>;

    static std::shared_ptr<TopThreeView> create(const gfx::Rect& frame);
    explicit TopThreeView(const gfx::Rect& frame);

    const RankList& rankUsers() const { return rankUsers_; }
    void setRankUsers(RankList users);
    void setUser(const std::shared_ptr<LivingRankUserObject>& user, int index);
    const TapAction& tapAction() const { return tapAction_; }
    void setTapAction(TapAction action) { tapAction_ = std::move(action); }
    // The tap on place k's column at a point of that column.
    void avatarTap(int place, gfx::Point location);

    const GiftPodium& podium() const { return podium_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    std::string dumpClassName() const override { return "TopThreeView"; }

    // Pops the small user card of an entry from a view.
    static void popUserCard(const std::shared_ptr<ui::View>& from, const std::shared_ptr<LivingRankUserObject>& user);

private:
    void build();
    RankList rankUsers_;
    TapAction tapAction_;
    GiftPodium podium_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::ImageView> titleIcon_;
    std::shared_ptr<ui::Label> titleLabel_;
    bool built_ = false;
};
