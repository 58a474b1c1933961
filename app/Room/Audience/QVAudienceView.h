#pragma once
// The audience page (page kind 2) of a room's tab container: one list whose
// sections depend on the room. A live house shows its hotness, anchor rank
// and contribution rank; an ordinary show room its contribution rank, the
// online title and the online users, paged over the room's socket. The page
// sends the requests, routes each reply to its section and to the rank cells
// already made, runs pull-to-refresh and load-more, and hands taps on people
// to its delegate, the room screen (held weakly). Main thread only; replies
// hold the page weakly and do nothing once it is gone.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/BaseUI/VUNRefreshTableHeaderDelegate.h"
#include "app/Room/Audience/LoadMoreTableFooterView.h"
#include "app/Room/Audience/QVBaseAudienceCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace base {
class Array;
struct Error;
class MutableArray;
}
class QVAudienceAnchorRankShowModel;
class QVAudienceGroup;
class QVVUNRefreshTableHeaderView;
class RoomObject;

using QVAudienceRootTableView = ui::TableView;
using QVAudienceRefreshHeaderView = QVVUNRefreshTableHeaderView;

// What the page asks of the room screen; every call is optional.
class QVAudienceViewDelegate {
public:
    virtual ~QVAudienceViewDelegate() = default;
    using AnchorRankSuccess = std::function<void(const std::shared_ptr<QVAudienceAnchorRankShowModel>&)>;
    using AnchorRankFailed = std::function<void(const base::Error&)>;
    // Fetches the live house's anchor rank; success only with anchors.
    virtual void sendRequestOfAnchorRankWithSuccess(AnchorRankSuccess /*success*/, AnchorRankFailed /*failed*/) {}
    virtual void QVAudienceViewDelegateTapYingButton() {}
    virtual void audienceAnchorRankShowCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr& /*model*/,
                                                                              const base::ObjectPtr& /*item*/,
                                                                              std::uint64_t /*index*/) {}
    virtual void audienceNormalRankShowCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr& /*model*/,
                                                                              const base::ObjectPtr& /*item*/) {}
    virtual void audienceOnlineRankCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr& /*model*/,
                                                                          const base::ObjectPtr& /*item*/) {}
};

class QVAudienceView : public ui::View,
                       public ui::TableViewDataSource,
                       public ui::TableViewDelegate,
                       public VUNRefreshTableHeaderDelegate,
                       public LoadMoreTableFooterDelegate,
                       public QVBaseAudienceCellDelegate {
public:
    static constexpr std::uint64_t kPageSize = 20;
    static constexpr double kListTop = 35;

    static std::shared_ptr<QVAudienceView> create(const gfx::Rect& frame);
    explicit QVAudienceView(const gfx::Rect& frame);
    ~QVAudienceView() override;

    // ---- Called by the room screen
    void setLiveHouseObject(std::shared_ptr<RoomObject> room);
    const std::shared_ptr<RoomObject>& liveHouseObject() const { return liveHouseObject_; }
    void setPatronusArray(std::shared_ptr<base::Array> patronus) { patronusArray_ = std::move(patronus); }
    void setDelegate(std::weak_ptr<QVAudienceViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Negative: the whole list (and the refresh ends); else that section.
    void reloadDataWithIndex(std::int64_t index);
    void setCurOnlineNum(std::int64_t number);
    void setCurHotValue(std::int64_t value);
    bool isALLSeg() const { return isALLSeg_; }

    // Whether the network is there (a status of the reachability check);
    // the default asks about the platform's web host.
    using NetworkStatus = std::function<std::int64_t()>;
    void setNetworkStatus(NetworkStatus status) { networkStatus_ = std::move(status); }

    // ---- State, for the room screen and tests
    const std::shared_ptr<QVAudienceRootTableView>& rootTableView() const { return rootTableView_; }
    const std::shared_ptr<QVAudienceRefreshHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::shared_ptr<LoadMoreTableFooterView>& loadMoreTableFooterView() const { return loadMoreTableFooterView_; }
    const std::vector<std::shared_ptr<QVAudienceGroup>>& typeGroups() const { return typeGroups_; }
    const std::vector<std::shared_ptr<QVBaseAudienceCell>>& cellArr() const { return cellArr_; }
    const std::shared_ptr<base::MutableArray>& fansList() const { return fansList_; }
    std::uint64_t pageNum() const { return pageNum_; }
    std::int64_t maxOnlineNum() const { return maxOnlineNum_; }
    bool isRefreshing() const { return isRefreshing_; }
    bool isLoadMoreing() const { return isLoadMoreing_; }
    std::int64_t segTmp() const { return segTmp_; }
    double anchorCellHeight() const { return anchorCellHeight_; }
    std::uint64_t refreshGeneration() const { return refreshGeneration_; }
    double getRowHeightWinthIndex(std::int64_t section) const;
    // The section of a kind, or -1.
    std::int64_t sectionOfKind(std::int64_t kind) const;

    // ---- Table
    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override;

    // ---- Refresh header and load-more footer
    void vunRefreshTableHeaderDidTriggerRefresh(ui::View& header) override;
    std::optional<bool> vunRefreshTableHeaderDataSourceIsLoading(ui::View& header) override;
    void loadMoreTableFooterDidTriggerLoadMore(LoadMoreTableFooterView& footer) override;
    bool loadMoreTableFooterDataSourceIsLoading(LoadMoreTableFooterView& footer) override;

    // ---- Cells
    void didTapSegementWithTag(std::int64_t tag) override;
    void tapYingButton() override;
    void showHUD() override;
    void audienceAnchorRankShowCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr& model,
                                                                      const base::ObjectPtr& item,
                                                                      std::uint64_t index) override;
    void audienceNormalRankShowCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr& model,
                                                                      const base::ObjectPtr& item) override;

    // ---- Replies (the request completions call these)
    void anchorRankArrived(const std::shared_ptr<QVAudienceAnchorRankShowModel>& model);
    void liveHouseRankArrived(const base::ObjectPtr& data);
    void normalRankArrived(const base::ObjectPtr& data, bool screen);
    void rankFailed();
    // A page of online users for the refresh generation that asked for it.
    void onlineUsersArrived(const std::shared_ptr<base::Array>& users, std::uint64_t generation);

    void doneLoadingTableViewData();
    void layoutSubviews() override;

private:
    void build();
    std::shared_ptr<QVAudienceView> self();
    std::int64_t roomType() const;
    void dataHandle();
    void typeHandle();
    std::int64_t typeDispose(std::int64_t kind, const base::ObjectPtr& data);
    void setterGroupData(std::int64_t kind, const base::ObjectPtr& data);
    void rankErrorWithType(std::int64_t kind);
    void reloadRankSectionOrAll(std::int64_t section);
    void reloadAll();
    void moveFooter();
    void hideHUDs();
    void sendRequestOfLivehouseAnchorsRank();
    void sendRequestOfLiveHouseFansRank();
    void sendRequestOfLiveHouseFansHistoryRank();
    void sendRequestOfNormalFansRank();
    void sendRequestOfNormalFansHistoryRank();
    void sendRequestOfUcRank();
    void sendContributeRank();
    std::shared_ptr<QVAudienceGroup> groupAt(std::int64_t section) const;

    std::shared_ptr<QVAudienceRootTableView> rootTableView_;
    std::shared_ptr<QVAudienceRefreshHeaderView> refreshHeaderView_;
    std::shared_ptr<LoadMoreTableFooterView> loadMoreTableFooterView_;
    bool isRefreshing_ = false;
    bool isLoadMoreing_ = false;
    std::int64_t segTmp_ = -1;
    std::vector<std::shared_ptr<QVAudienceGroup>> typeGroups_;
    std::vector<std::shared_ptr<QVBaseAudienceCell>> cellArr_;
    std::uint64_t pageNum_ = 0;
    std::int64_t maxOnlineNum_ = 0;
    bool isALLSeg_ = false;
    bool isDisplayHot_ = false;
    std::shared_ptr<RoomObject> liveHouseObject_;
    std::shared_ptr<base::Array> patronusArray_;
    std::weak_ptr<QVAudienceViewDelegate> delegate_;
    std::shared_ptr<base::MutableArray> fansList_;
    double anchorCellHeight_ = 0;
    // Online-user replies of an older refresh are dropped.
    std::uint64_t refreshGeneration_ = 0;
    bool footerRemoved_ = false;
    NetworkStatus networkStatus_;
};
