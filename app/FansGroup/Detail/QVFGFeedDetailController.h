#pragma once

// The detail page of one fans-group post: the post in the detail style, its
// sponsor rank, a floating tab header over the paged lists of its likes,
// comments and sponsorships, a bottom bar to like, comment and sponsor, and
// the comment bar on the keyboard. The page shows the viewer's own like,
// sponsorship or comment at once; the server decides every right, count and
// balance, and a refused like is taken back. When left it tells its opener
// whether the post was deleted, changed or is to be sent again.
// Main thread only. Requests, timers and blocks hold the page weakly; a reply
// that arrives after the page has gone does nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/BaseUI/VUNRefreshTableHeaderDelegate.h"
#include "app/FansGroup/Cells/QVFGCell.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

namespace base {
class Timer;
}
namespace ui {
class Button;
class ImageView;
class Label;
class TableViewCell;
} // namespace ui
class BaseRequest;
class LoadErrorView;
class QVFGDetailToolHeader;
class QVFGEnterInfo;
class QVFGFeedActionView;
class QVFGFeedItem;
class QVFGLayout;
class QVFGRewardRankCell;
class QVMessageInputView;
class QVNavBar;
class QVTableView;
class VUNRefreshTableHeaderView;

// What the opener hears when the page is left (each optional).
class QVFGFeedDetailDelegate {
public:
    virtual ~QVFGFeedDetailDelegate() = default;
    virtual void detailDidChangeItem(const std::shared_ptr<QVFGFeedItem>& /*item*/) {}
    virtual void detailDidDeleteItem(const std::shared_ptr<QVFGFeedItem>& /*item*/) {}
    virtual void detailDidRetryItem(const std::shared_ptr<QVFGFeedItem>& /*item*/) {}
};

class QVFGFeedDetailController : public BaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public QVFGCellDelegate,
                                 public VUNRefreshTableHeaderDelegate,
                                 public ui::ActionSheetDelegate,
                                 public ui::AlertViewDelegate {
    QV_CLASS(QVFGFeedDetailController, BaseViewController)
public:
    static constexpr std::uint64_t kTabLikes = 0;
    static constexpr std::uint64_t kTabComments = 1;
    static constexpr std::uint64_t kTabRewards = 2;
    // List states.
    static constexpr std::uint64_t kStatusLoading = 0;
    static constexpr std::uint64_t kStatusEmpty = 1;
    static constexpr std::uint64_t kStatusFailed = 2;
    static constexpr std::uint64_t kStatusMore = 3;
    static constexpr std::uint64_t kStatusAll = 4;
    static constexpr double kRetryHeight = 40;
    static constexpr double kTopInset = 64;
    static constexpr std::size_t kCommentLimit = 150;
    static constexpr double kPagingDistance = 100;
    static constexpr std::int64_t kCoinsPerLollipop = 100;
    static constexpr const char* kFollowFirstTitle = "需要先关注才可以与其互动";

    // Builds the views and the empty lists (the page's `init`).
    static std::shared_ptr<QVFGFeedDetailController> create();
    QVFGFeedDetailController();
    ~QVFGFeedDetailController() override;

    // ---- Set by the opener before the push.
    std::shared_ptr<QVFGFeedItem> item;
    std::shared_ptr<QVFGEnterInfo> enterInfo;
    std::uint64_t enterTabType = kTabComments;
    bool moveToTab = false;
    bool enterToComment = false;
    std::weak_ptr<QVFGFeedDetailDelegate> detailDelegate;

    // ---- Life cycle and navigation
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void goBack() override;
    void tapBackground();
    void hideInput();
    void addDelete();
    void doDelete();
    void scrollTabToTop();
    void goWall(const std::optional<std::string>& anchorId);
    // The retry bar: back to the opener, which then hears detailDidRetryItem.
    void retry();
    // The page's short notice: margin 8, the given offset, 1.5 s.
    void showTimedHUD(bool animated, const std::string& message, double offset, bool userInteractEnabled = false);
    using BaseViewController::showTimedHUD;

    // ---- Loading
    void refreshTotal();
    void refreshBottomWithLoadMore(bool loadMore);
    void cancelRefreshBottom();
    void toolbarHeaderDidClick(std::uint64_t tab);
    std::size_t fakeItemCountAtTab(std::uint64_t tab) const;
    std::uint64_t currentTabStatus() const { return currentTabStatus_; }
    void setCurrentTabStatus(std::uint64_t status);
    void updatePlaceholderHeight();
    void reloadTableWithPreviewOffset();
    void requestToReLoadData() override;
    // A tab's first page as its reply hands it over (the lists fed from memory).
    void showPage(std::uint64_t tab, const base::ObjectPtr& page) { applyPage(tab % 3, false, page); }

    // ---- The bottom bar's actions (the bar is the sender).
    void actionBarDidClickLike();
    void actionBarDidClickComment();
    void actionBarDidClickReward();
    void actionBarDidClickRewards(std::size_t count, bool isBreak);
    // The comment bar for a comment on the post (no sender).
    void openCommentOnPost();

    // ---- QVFGCellDelegate
    void cellDidClickImage(QVFGCell& cell, const std::shared_ptr<ui::View>& image, std::size_t index) override;
    void cellDidClickLink(QVFGCell& cell, const std::string& link) override;
    void cellDidClickLike(QVFGCell& cell) override;
    void cellDidClickComment(QVFGCell& cell) override;
    void cellDidClickRewards(QVFGCell& cell, std::size_t count, bool isBreak) override;
    void cellDidClickDelete(QVFGCell& cell) override;
    void cellDidClickReport(QVFGCell& cell) override;
    void cellDidClickKickout(QVFGCell& cell) override;
    void cellDidClickThanks(QVFGCell& cell) override;
    void cellDidClickUser(const std::string& userId) override;
    // The rank row's pop-over sponsoring.
    void cellDidClickReward(QVFGCell& cell);

    // ---- Sheets and alerts
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // ---- The table
    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    bool shouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    void scrollViewWillBeginDragging(ui::ScrollView&) override { hideInput(); }
    void scrollViewDidScrollToTop(ui::ScrollView&) override { hideInput(); }
    bool scrollViewShouldScrollToTop(ui::ScrollView&) override { return true; }
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    // ---- Pull-to-refresh
    void vunRefreshTableHeaderDidTriggerRefresh(ui::View& header) override;
    std::optional<bool> vunRefreshTableHeaderDataSourceIsLoading(ui::View& header) override;
    std::optional<std::shared_ptr<base::Date>> vunRefreshTableHeaderDataSourceLastUpdated(ui::View& header) override;
    void endVUNRefresh();

    // ---- State, for the page's owner and tests
    std::uint64_t currentTab() const { return currentTab_; }
    bool allowReward() const { return allowReward_; }
    bool allowRefresh() const { return allowRefresh_; }
    bool isRefreshTop() const { return isRefreshTop_; }
    bool isRefreshBottom() const { return isRefreshBottom_; }
    bool backWithChange() const { return backWithChange_; }
    bool backWithChangeComment() const { return backWithChangeComment_; }
    bool backWithDelete() const { return backWithDelete_; }
    const std::vector<base::ObjectPtr>& itemsAt(std::uint64_t tab) const { return items_[tab % 3]; }
    const std::vector<std::shared_ptr<QVFGLayout>>& layoutsAt(std::uint64_t tab) const { return layouts_[tab % 3]; }
    bool hasMoreAt(std::uint64_t tab) const { return hasMore_[tab % 3]; }
    double tableOffsetAt(std::uint64_t tab) const { return tableOffsets_[tab % 3]; }
    bool hasDeleteAction() const { return static_cast<bool>(deleteAction_); }
    bool hasKickoutAction() const { return static_cast<bool>(kickoutAction_); }

    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<QVFGCell>& contentCell() const { return contentCell_; }
    const std::shared_ptr<QVFGRewardRankCell>& rankCell() const { return rankCell_; }
    const std::shared_ptr<QVFGDetailToolHeader>& toolHeader() const { return toolHeader_; }
    const std::shared_ptr<QVFGCell>& loadmoreCell() const { return loadmoreCell_; }
    const std::shared_ptr<ui::TableViewCell>& placeholderCell() const { return placeholderCell_; }
    double placeholderHeight() const { return placeholderHeight_; }
    const std::shared_ptr<LoadErrorView>& errorView() const { return errorView_; }
    const std::shared_ptr<ui::View>& emptyTipView() const { return emptyTipView_; }
    const std::shared_ptr<ui::Label>& emptyTipLabel() const { return emptyTipLabel_; }
    const std::shared_ptr<QVFGFeedActionView>& bottomActionView() const { return bottomActionView_; }
    const std::shared_ptr<QVMessageInputView>& inputText() const { return inputText_; }
    const std::shared_ptr<ui::Button>& retryButton() const { return retryButton_; }
    const std::shared_ptr<VUNRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::shared_ptr<QVNavBar>& navBar() const { return navBar_; }
    const std::shared_ptr<BaseRequest>& bottomRequest() const { return bottomRequest_; }

    // Whether a link of a post or comment may open: http, https or the app's
    // own "qv" scheme.
    static bool isOpenableLink(const std::string& link);
    // The empty text of a tab.
    static std::string emptyTextForTab(std::uint64_t tab);

private:
    enum class Sender { None, ActionBar, RankRow, Row };
    void build();
    std::weak_ptr<QVFGFeedDetailController> weakSelf();
    std::shared_ptr<QVFGCellDelegate> cellDelegate();
    bool isLogin() const;
    bool networkUp() const;
    std::string currentUserId() const;

    // Loading.
    void applyDetail(const std::shared_ptr<QVFGFeedItem>& detail);
    void applyPage(std::uint64_t tab, bool loadMore, const base::ObjectPtr& page);
    void pageFailed(std::uint64_t tab);
    std::string lastIdOfTab(std::uint64_t tab) const;
    double floatingHeaderTop() const;
    double maxOffsetY() const;
    void insertRow(std::uint64_t tab, const base::ObjectPtr& row);

    // Actions.
    void like(Sender sender);
    void rollBackLike(const std::shared_ptr<base::Object>& likeItem, const base::Error& error);
    void rewards(Sender sender, std::size_t count, bool isBreak);
    void rewardPopover(Sender sender, const std::shared_ptr<ui::View>& anchor);
    void sendReward(Sender sender, std::size_t count, bool isBreak, bool fromPopover);
    void rewardSucceeded(Sender sender, std::size_t count, bool isBreak, bool fromPopover,
                         const std::optional<std::string>& message);
    void rewardFailed(const base::Error& error, bool fromPopover);
    bool refreshLocalBid();
    void comment(Sender sender, QVFGCell* cell);
    void sendComment(const std::string& text, const std::shared_ptr<base::Object>& target);
    void deleteFrom(QVFGCell* cell);
    void showSheet(std::optional<std::string> destructive, std::vector<std::string> others);
    void report(QVFGCell& cell);
    void reportToDelegate();
    void leave();

    std::uint64_t currentTab_ = kTabComments;
    std::uint64_t currentTabStatus_ = kStatusAll;
    bool allowReward_ = false;
    bool allowRefresh_ = false;
    std::array<std::vector<base::ObjectPtr>, 3> items_;
    std::array<std::vector<std::shared_ptr<QVFGLayout>>, 3> layouts_;
    std::array<bool, 3> hasMore_{true, true, true};
    std::array<double, 3> tableOffsets_{0, 0, 0};
    bool isRefreshTop_ = false;
    bool isRefreshBottom_ = false;
    std::shared_ptr<BaseRequest> topRequest_;
    std::shared_ptr<BaseRequest> bottomRequest_;
    bool backWithChange_ = false;
    bool backWithChangeComment_ = false;
    bool backWithDelete_ = false;
    base::ObjectPtr commentToItem_;
    base::ObjectPtr curCommentItem_;
    std::weak_ptr<QVFGCell> curCommentCell_;
    std::function<void()> deleteAction_;
    std::function<void(double)> kickoutAction_;
    double placeholderHeight_ = 500;
    bool commentOnAppear_ = false;

    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<QVFGCell> contentCell_;
    std::shared_ptr<QVFGRewardRankCell> rankCell_;
    std::shared_ptr<QVFGDetailToolHeader> toolHeader_;
    std::shared_ptr<QVFGCell> loadmoreCell_;
    std::shared_ptr<ui::TableViewCell> placeholderCell_;
    std::shared_ptr<LoadErrorView> errorView_;
    std::shared_ptr<ui::View> emptyTipView_;
    std::shared_ptr<ui::Label> emptyTipLabel_;
    std::shared_ptr<QVFGFeedActionView> bottomActionView_;
    std::shared_ptr<QVMessageInputView> inputText_;
    std::shared_ptr<ui::Button> retryButton_;
    std::shared_ptr<VUNRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<QVNavBar> navBar_;
    std::shared_ptr<ui::ActionSheet> sheet_;
    std::shared_ptr<ui::AlertView> alert_;
    std::shared_ptr<base::Timer> leaveTimer_;
};
