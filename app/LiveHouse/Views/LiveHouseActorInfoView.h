#pragma once

// The head of the live-house anchor home page: the anchor's avatar in a
// gender ring, a small card that flips every 10 s between the badges, name
// and two info lines and a free description, and eight guardian seats with
// the button to become or stay a guardian. Seated avatars and the anchor's
// turn against the device's tilt. It makes no requests: the owner feeds it.
// The owner starts the flipping and stops it before letting the view go.
// Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

class LoyalFansInfoObject;
class QVWebImageView;
namespace base {
class Timer;
}
namespace ui {
class Button;
class ImageView;
class Label;
class MotionManager;
} // namespace ui

class LiveHouseActorInfoView : public ui::View {
public:
    using FansList = std::vector<std::shared_ptr<LoyalFansInfoObject>>;
    static constexpr double kSeats = 8;
    static constexpr double kFlipSeconds = 10;
    static constexpr double kFlipDuration = 0.6;

    static std::shared_ptr<LiveHouseActorInfoView> create();
    LiveHouseActorInfoView();
    ~LiveHouseActorInfoView() override;

    void setActorGender(std::int64_t gender);
    void setActorAvatarUrl(const std::string& url);
    void setActorLevel(std::int64_t level);
    void setUserLevel(std::int64_t level);
    void setActorName(const std::string& name);
    void setActorInfo1(const std::string& info);
    void setActorInfo2(const std::string& info);
    void setActorDesc(const std::string& desc);
    // None: no guardian list (every seat "-----").
    const std::optional<FansList>& superfans() const { return superfans_; }
    void setSuperfans(std::optional<FansList> fans);
    void setBecomeFansBtnText(const std::string& text);
    std::function<void()> placeholderTapAction;
    std::function<void()> becomeFansTapAction;

    void startFlip();
    void stopFlip();
    void flip();
    bool showsBack() const;
    void layoutLevel();
    void updateBtnText();
    void avatarTap(int seat, gfx::Point locationInSeat);
    // x and y in g.
    void motionHandle(double x, double y);
    // The rotation of the tilt (0 when flat or upright).
    static double tiltAngle(double x, double y);
    void playBaaaaaangAnimOnIndex(std::size_t index);
    std::shared_ptr<LoyalFansInfoObject> fansObjectFromCurUser() const;
    void buySuccess();

    const std::shared_ptr<ui::View>& fansView() const { return fansView_; }
    const std::shared_ptr<QVWebImageView>& actorAvatarView() const { return actorAvatarView_; }
    const std::shared_ptr<ui::ImageView>& ringView() const { return ringView_; }
    const std::shared_ptr<ui::View>& cardView() const { return cardView_; }
    const std::shared_ptr<ui::View>& frontView() const { return frontView_; }
    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    const std::shared_ptr<ui::ImageView>& actorLevelView() const { return actorLevelView_; }
    const std::shared_ptr<ui::ImageView>& userLevelView() const { return userLevelView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }
    const std::shared_ptr<ui::Button>& becomeFansBtn() const { return becomeFansBtn_; }
    const std::vector<std::shared_ptr<ui::View>>& seatViews() const { return seats_; }
    const std::vector<std::shared_ptr<QVWebImageView>>& seatAvatars() const { return seatAvatars_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& seatHolders() const { return seatHolders_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& seatMarkers() const { return seatMarkers_; }
    const std::vector<std::shared_ptr<ui::Label>>& seatNames() const { return seatNames_; }
    const std::shared_ptr<base::Timer>& flipTimer() const { return flipTimer_; }
    std::string dumpClassName() const override { return "LiveHouseActorInfoView"; }

private:
    void build();
    std::optional<FansList> superfans_;
    std::shared_ptr<ui::View> rootView_;
    std::shared_ptr<ui::ImageView> ringView_;
    std::shared_ptr<QVWebImageView> actorAvatarView_;
    std::shared_ptr<ui::View> cardView_;
    std::shared_ptr<ui::View> frontView_;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::ImageView> actorLevelView_;
    std::shared_ptr<ui::ImageView> userLevelView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> info1Label_;
    std::shared_ptr<ui::Label> info2Label_;
    std::shared_ptr<ui::Label> descLabel_;
    std::shared_ptr<ui::View> fansView_;
    std::vector<std::shared_ptr<ui::View>> seats_;
    std::vector<std::shared_ptr<ui::ImageView>> seatHolders_;
    std::vector<std::shared_ptr<QVWebImageView>> seatAvatars_;
    std::vector<std::shared_ptr<ui::ImageView>> seatMarkers_;
    std::vector<std::shared_ptr<ui::Label>> seatNames_;
    std::shared_ptr<ui::Button> becomeFansBtn_;
    std::shared_ptr<base::Timer> flipTimer_;
    std::unique_ptr<ui::MotionManager> motionManager_;
};
