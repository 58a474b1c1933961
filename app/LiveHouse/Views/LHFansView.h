#pragma once

// A live house's audience as a scrolling list: the ranking board, the
// online-users header with the stealth toggle, a loading row and one row per
// user. It keeps no rows of its own: a data source gives them and is asked
// for pages (the next when a drag ends more than 10 points past the end,
// page 0 on a pull); the stealth toggle goes to the delegate. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BaseUI/BaseVUNRefreshView.h"
#include "app/LiveHouse/Views/LHFansCells.h"
#include "platform/ui/TableView.h"

class LivingRankUserObject;

class LHFansDatasource {
public:
    virtual ~LHFansDatasource() = default;
    // None: not implemented (no rows).
    virtual std::optional<int> numberOfFans() { return std::nullopt; }
    virtual bool isloading(const ui::IndexPath&) = 0;
    virtual bool isFansListLabel(const ui::IndexPath&) = 0;
    virtual bool isRankingList(const ui::IndexPath&) = 0;
    virtual std::vector<std::shared_ptr<LivingRankUserObject>> rankingListArray() = 0;
    virtual std::string rankingListTitle() = 0;
    virtual bool isLiveHouse() = 0;
    // None: not implemented.
    virtual std::optional<bool> isPurchasedYing() { return std::nullopt; }
    virtual std::string roomID() = 0;
    virtual std::uint64_t roomUserRight() = 0;
    virtual std::string fansIdForRowAtIndexPath(const ui::IndexPath&) = 0;
    virtual std::string fansNameForRowAtIndexPath(const ui::IndexPath&) = 0;
    virtual std::string fansGenderForRowAtIndexPath(const ui::IndexPath&) = 0;
    virtual std::string fansAvatarURLForRowAtIndexPath(const ui::IndexPath&) = 0;
    virtual bool isYingFansAtIndexPath(const ui::IndexPath&) = 0;
    virtual std::int64_t fansLevelForRowAtIndexPath(const ui::IndexPath&) = 0;
    virtual std::int64_t authorLevelForRowAtIndexPath(const ui::IndexPath&) = 0;
    virtual bool isHonorFansAtIndexPath(const ui::IndexPath&) = 0;
    virtual std::string fansLocationForRowAtIndexPath(const ui::IndexPath&) = 0;
    virtual std::optional<std::string> fansGoldMedalUrlForRowAtIndexPath(const ui::IndexPath&) = 0;
    virtual std::optional<std::string> fansActiveMedalUrlForRowAtIndexPath(const ui::IndexPath&) = 0;
    virtual std::optional<std::string> fansActiveMedalStageForRowAtIndexPath(const ui::IndexPath&) = 0;
    // Starts loading a page; answers the page index the view keeps.
    virtual std::int32_t requestPage(std::int32_t page, bool isReload) = 0;
};

class LHFansViewDelegate {
public:
    virtual ~LHFansViewDelegate() = default;
    virtual void tapYingButton() {}
};

class LHFansView : public BaseVUNRefreshView,
                   public ui::TableViewDataSource,
                   public ui::TableViewDelegate,
                   public LHFansListLabelTableViewCellDelegate {
public:
    static std::shared_ptr<LHFansView> create(const gfx::Rect& frame);
    explicit LHFansView(const gfx::Rect& frame);
    ~LHFansView() override;

    std::shared_ptr<LHFansDatasource> fansDataSource() const { return fansDataSource_.lock(); }
    void setFansDataSource(std::weak_ptr<LHFansDatasource> source) { fansDataSource_ = std::move(source); }
    std::shared_ptr<LHFansViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LHFansViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::int32_t currentlyPageIndex() const { return currentlyPageIndex_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<LHFansRankingListCell>& lhFansRankingListCell() const { return rankingCell_; }

    void setFrame(const gfx::Rect& frame);
    void reloadFansData();
    void updateRankingList();
    void refreshAction() override;
    void tapYingButton() override;

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override {
        BaseVUNRefreshView::scrollViewDidEndDecelerating(scrollView);
    }
    std::string dumpClassName() const override { return "LHFansView"; }

private:
    void build();
    std::weak_ptr<LHFansDatasource> fansDataSource_;
    std::weak_ptr<LHFansViewDelegate> delegate_;
    std::int32_t currentlyPageIndex_ = 0;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<LHFansRankingListCell> rankingCell_;
};
