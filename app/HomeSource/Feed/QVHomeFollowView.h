#pragma once

// The follow tab's list: the live follows and the followed anchors' posts,
// five posts a page, each item laid out once as it arrives (one table section
// per item: its row, its comments, its tool bar), a load-more row last. A pull
// (or refreshVun) loads the first page, scrolling near the end the next one;
// one request at a time. It answers every row action: pictures, links, the
// detail, likes (rolled back when refused), lollipop sponsoring, rooms,
// personal pages, follows, and comments through an input bar. Its delegate
// (the follow tab) is told when there is nothing to show and how many items
// are new. Main thread only; request completions hold the list weakly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BaseUI/BaseVUNRefreshView.h"
#include "app/FansGroup/Detail/QVFGFeedDetailController.h"
#include "app/HomeSource/Feed/QVHomeFeedCell.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableView.h"

namespace base {
class Dictionary;
struct Error;
} // namespace base
class BaseRequest;
class QVFGCommentItem;
class QVFGFeedItem;
class QVHomeFeedLayout;
class QVMessageInputView;
class Reachability;

class QVHomeFollowViewProtocol {
public:
    virtual ~QVHomeFollowViewProtocol() = default;
    virtual void NotFollowPeople() = 0;
    virtual void NotFollowMsg() = 0;
    virtual void NotNetWork() = 0;
    virtual void hiddenFollowErrView() = 0;
    virtual void showUpdateNum(std::int64_t count) = 0;
    // The list's answer arrived: the host takes its spinner away.
    virtual void followViewDidAnswer() {}
};

class QVHomeFollowView : public BaseVUNRefreshView,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate,
                         public QVHomeFeedCellDelegate,
                         public QVFGFeedDetailDelegate,
                         public ui::AlertViewDelegate {
public:
    static constexpr std::int64_t kPageSize = 5;
    static constexpr std::size_t kCommentMax = 150;
    static constexpr const char* kLoadMoreText = "上拉加载更多";
    static constexpr const char* kLoadMoreFailedText = "加载失败,点击重试";
    static constexpr const char* kNoNetworkText = "网络不可用,请稍后重试";
    static constexpr const char* kFollowPromptTitle = "需要先关注才可以与其互动";
    static constexpr const char* kRechargeTitle = "剩余星币不足，100星币/棒棒糖";

    static std::shared_ptr<QVHomeFollowView> create(std::uint64_t type);
    explicit QVHomeFollowView(const gfx::Rect& frame);
    ~QVHomeFollowView() override;

    std::shared_ptr<QVHomeFollowViewProtocol> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVHomeFollowViewProtocol> delegate) { delegate_ = std::move(delegate); }

    // A pull the user did not make: only while idle.
    void refreshVun();
    // The first page, unless a request runs.
    void refresh();
    void refreshWithLoadMore(bool loadMore);
    void endVUNRefresh();
    void hideInput();

    // ---- State, for the tab and for tests.
    const std::vector<std::shared_ptr<QVHomeFeedLayout>>& layouts() const { return layouts_; }
    const std::vector<std::string>& lidArr() const { return lidArr_; }
    const std::optional<std::string>& lastLoadFid() const { return lastLoadFid_; }
    std::int64_t lastLoadPage() const { return lastLoadPage_; }
    bool noMore() const { return noMore_; }
    const std::string& timestamp() const { return timestamp_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<QVHomeFeedLoadMoreCell>& loadmoreCell() const { return loadmoreCell_; }
    const std::shared_ptr<QVMessageInputView>& inputText() const { return inputText_; }
    const std::vector<std::shared_ptr<ui::View>>& btnArr() const { return btnArr_; }
    // Views a personal page disabled take touches again.
    void restoreButtons();
    // The section of the layout whose item is that very object.
    std::optional<std::size_t> indexForItemInLayout(const QVFGFeedItem* item) const;

    // ---- Table
    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    bool shouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    std::optional<double> heightForFooterInSection(ui::TableView&, int) override { return 0.0; }
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    // The table reports through its own delegate base, so the header's ends of a
    // drag and of a glide are passed on here, or it stays armed and in view.
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void vunRefreshTableHeaderDidTriggerRefresh(ui::View& header) override;
    void layoutSubviews() override;

    // ---- Row actions
    void cellDidClickImage(QVHomeFeedCell& cell, const std::shared_ptr<ui::View>& image, std::size_t index) override;
    void cellDidClickLink(QVHomeFeedCell& cell, const std::string& link) override;
    void cellDidClickSeeMore(QVHomeFeedCell& cell, bool allComments) override;
    void cellDidClickChangeBgColor(QVHomeFeedCell& cell, std::int64_t status) override;
    void cellDidClickLike(QVHomeFeedCell& cell) override;
    void cellDidClickRewards(QVHomeFeedCell& cell, std::size_t count, bool isBreak) override;
    void cellDidClickComment(QVHomeFeedCell& cell) override;
    void cellDidClickEnter(QVHomeFeedCell& cell) override;
    void cellDidClickWall(QVHomeFeedCell& cell) override;
    void cellDidClickAttention(QVHomeFeedCell& cell) override;
    void cellDidClickPersonalPage(QVHomeFeedCell& cell, const std::shared_ptr<ui::View>& sender) override;
    void detailDidChangeItem(const std::shared_ptr<QVFGFeedItem>& item) override;
    void detailDidDeleteItem(const std::shared_ptr<QVFGFeedItem>& item) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // The room of an app room link ("qv://room/<digits>…"); none for anything else.
    static std::optional<std::string> roomIdOfLink(const std::string& link);
    void goRoomWithNeedRmID(const std::string& roomId, const std::optional<std::string>& cover);
    void goDetail(const std::shared_ptr<QVFGFeedItem>& item, bool enterToComment, bool moveToTab, std::uint64_t tab);
    void refreshOtherAttentBtnsWithAnchorId(const std::string& anchorId, bool followed);
    // The bar's send: checks, then the comment request.
    void sendComment(const std::string& typed);
    // The bar's keyboard report: keeps the tapped row above the bar.
    void keepRowVisible(double covered);

    // A page answer (the request's data) applied as it arrives.
    void applyPage(const std::shared_ptr<base::Dictionary>& page, bool loadMore, std::int64_t pageNo);
    void pageFailed(const base::Error& error, bool loadMore);

    bool isNetworkAvaliable() const;
    static bool isLogin();
    void showHUD(const std::string& text);

private:
    struct CommentAttempt {
        std::weak_ptr<QVFGCommentItem> replied;
        std::weak_ptr<QVFGFeedItem> post;
        std::optional<ui::IndexPath> path;
        gfx::Rect cellFrame;
        bool fromCommentRow = false;
    };

    void build();
    void resetList();
    void reloadData();
    void reloadSection(std::size_t section);
    std::shared_ptr<QVFGFeedItem> postItemOf(const QVHomeFeedCell& cell) const;
    std::shared_ptr<QVFGFeedItem> itemOf(const QVHomeFeedCell& cell) const;
    void relayout(const std::shared_ptr<QVFGFeedItem>& item);
    void openInput(const std::string& placeHolder, const std::string& text);
    void commentAccepted(const base::ObjectPtr& data, const std::string& text, std::uint64_t role);
    void commentRefused(const base::Error& error, const std::string& text);
    void followAndResend();
    // A bar holding the refused words again.
    void reopenRefused();
    void showSpinner();
    void removeSpinner(bool animated);
    void showError(const base::Error& error);

    std::weak_ptr<QVHomeFollowViewProtocol> delegate_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<QVHomeFeedLoadMoreCell> loadmoreCell_;
    std::vector<std::shared_ptr<QVHomeFeedLayout>> layouts_;
    std::vector<std::string> lidArr_;
    std::optional<std::string> lastLoadFid_;
    std::int64_t lastLoadPage_ = 0;
    bool noMore_ = false;
    bool loadMoreFailed_ = false;
    bool reloadPending_ = false;
    std::string timestamp_;
    std::shared_ptr<BaseRequest> request_;
    std::shared_ptr<Reachability> reachability_;
    std::shared_ptr<QVMessageInputView> inputText_;
    CommentAttempt attempt_;
    std::string refusedText_;
    std::string alertAnchorId_;
    std::shared_ptr<QVFGFeedItem> attentItem_;
    std::vector<std::shared_ptr<ui::Control>> grArr_;
    std::vector<std::shared_ptr<ui::View>> btnArr_;
    std::shared_ptr<ui::AlertView> alert_;
    std::vector<base::ObserverToken> observers_;
};
