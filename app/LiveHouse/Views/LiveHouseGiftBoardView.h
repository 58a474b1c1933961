#pragma once

// A gift ranking as a three-step podium under a title, and below it the
// signed-in user's own standing: up to two ranking rows and a prompt of how
// many star coins it takes to climb. A tap on an occupied avatar runs the tap
// action (by default the small user card). Nothing is kept between feeds;
// the signed-in user is read anew each time. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LiveHouse/Views/GiftPodium.h"
#include "platform/ui/View.h"

class LivingRankUserObject;
namespace ui {
class ImageView;
class Label;
} // namespace ui

// One ranking row of the board, 21 high: "05.", the level badge, the name and the coins.
class BoardUserCell : public ui::View {
public:
    static constexpr double kHeight = 21;
    static std::shared_ptr<BoardUserCell> create(double width);
    explicit BoardUserCell(double width);

    void setRank(std::int64_t rank);
    void setLevel(std::int64_t level);
    void setName(const std::string& name);
    void setCoins(std::int64_t coins);
    void setIsCurUser(bool current);
    bool isCurUser() const { return isCurUser_; }
    // Fills the row from an entry with the rank shown; none: an empty row.
    void setUser(const std::shared_ptr<LivingRankUserObject>& user, std::int64_t rank);

    const std::shared_ptr<ui::Label>& rankLabel() const { return rankLabel_; }
    const std::shared_ptr<ui::ImageView>& levelView() const { return levelView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& coinLabel() const { return coinLabel_; }
    const std::shared_ptr<ui::ImageView>& coinIcon() const { return coinIcon_; }
    std::string dumpClassName() const override { return "BoardUserCell"; }

private:
    void build();
    void placeName();
    bool isCurUser_ = false;
    std::shared_ptr<ui::Label> rankLabel_;
    std::shared_ptr<ui::ImageView> levelView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> coinLabel_;
    std::shared_ptr<ui::ImageView> coinIcon_;
};

class LiveHouseGiftBoardView : public ui::View {
public:
    using RankList = std::vector<std::shared_ptr<LivingRankUserObject>>;
    using TapAction = std::function<void(const std::shared_ptr<ui::View>& frame, const std::shared_ptr<LivingRankUserObject>& user)>;
    static constexpr double kInitialHeight = 160;

    static std::shared_ptr<LiveHouseGiftBoardView> create();
    LiveHouseGiftBoardView();

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    bool isHotIcon() const { return isHotIcon_; }
    void setIsHotIcon(bool hot);
    // None: no ranking (nothing below the podium).
    const std::optional<RankList>& rankUsers() const { return rankUsers_; }
    void setRankUsers(std::optional<RankList> users);
    void setUser(const std::shared_ptr<LivingRankUserObject>& user, int index);
    const TapAction& tapAction() const { return tapAction_; }
    void setTapAction(TapAction action) { tapAction_ = std::move(action); }
    void avatarTap(int place, gfx::Point location);

    static double heightForRankUsers(const std::optional<RankList>& users);
    // The signed-in user's 0-based place, own coins and the coins one place
    // higher; for an unlisted user only `higherCoin`, from the last entry.
    static bool curUserRank(const RankList& users, std::int64_t* rank, std::int64_t* coin, std::int64_t* higherCoin);

    const GiftPodium& podium() const { return podium_; }
    const std::shared_ptr<ui::ImageView>& titleIcon() const { return titleIcon_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::Label>& curRankLabel() const { return curRankLabel_; }
    const std::shared_ptr<BoardUserCell>& higherRow() const { return higherRow_; }
    const std::shared_ptr<BoardUserCell>& currentRow() const { return currentRow_; }
    std::string dumpClassName() const override { return "LiveHouseGiftBoardView"; }

private:
    void build();
    std::string title_;
    bool isHotIcon_ = false;
    std::optional<RankList> rankUsers_;
    TapAction tapAction_;
    GiftPodium podium_;
    std::shared_ptr<ui::ImageView> titleIcon_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::Label> curRankLabel_;
    std::shared_ptr<BoardUserCell> higherRow_;
    std::shared_ptr<BoardUserCell> currentRow_;
};
