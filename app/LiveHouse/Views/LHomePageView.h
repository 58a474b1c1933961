#pragma once

// The live-house anchor's home page as one scrolling view: a white panel
// behind the anchor header and the achievement row, and the gift total rank
// block below it. Pulling down asks the delegate to reload; the owner feeds
// the three parts and ends the refresh. Main thread.

#include <memory>
#include <optional>

#include "app/BaseUI/BaseVUNRefreshView.h"

namespace base {
class Timer;
}
class LiveHouseAchievementView;
class LiveHouseActorInfoView;
class QVRankView;

class LHomePageViewDelegate {
public:
    virtual ~LHomePageViewDelegate() = default;
    // Reload the page's data; not implemented by default.
    virtual std::optional<bool> updateHomePageInfos() { return std::nullopt; }
};

class LHomePageView : public BaseVUNRefreshView {
public:
    static constexpr double kHeight = 500;

    static std::shared_ptr<LHomePageView> create();
    LHomePageView();
    ~LHomePageView() override;

    const std::shared_ptr<LiveHouseActorInfoView>& liveHouseActorInfoView() const { return header_; }
    const std::shared_ptr<LiveHouseAchievementView>& liveHouseAchievementView() const { return achievement_; }
    const std::shared_ptr<QVRankView>& rankView() const { return rankView_; }
    const std::shared_ptr<ui::View>& backPanel() const { return backPanel_; }
    const std::shared_ptr<ui::ScrollView>& pageScrollView() const { return scroll_; }
    bool showSuperFans() const { return showSuperFans_; }
    void setShowSuperFans(bool show);
    std::shared_ptr<LHomePageViewDelegate> homepageDelegate() const { return homepageDelegate_.lock(); }
    void setHomepageDelegate(std::weak_ptr<LHomePageViewDelegate> delegate) { homepageDelegate_ = std::move(delegate); }

    void setFrame(const gfx::Rect& frame);
    void refreshAction() override;
    void stopRefresh() { endRefresh(); }
    std::string dumpClassName() const override { return "LHomePageView"; }

private:
    void build();
    bool showSuperFans_ = false;
    std::weak_ptr<LHomePageViewDelegate> homepageDelegate_;
    std::shared_ptr<ui::ScrollView> scroll_;
    std::shared_ptr<ui::View> backPanel_;
    std::shared_ptr<LiveHouseActorInfoView> header_;
    std::shared_ptr<LiveHouseAchievementView> achievement_;
    std::shared_ptr<QVRankView> rankView_;
    std::shared_ptr<base::Timer> startFlipTimer_;
};
