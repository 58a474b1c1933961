#pragma once

// A user's or anchor's personal page: the header with the subject's profile,
// the list/picture tab header, the subject's fans-group feed (list mode) or
// pictures (picture mode) in one table, the follow bar for visitors and the
// comment bar. Openers fetch the subject's entry record and set it before the
// push; the page refreshes it silently on each appearance.
// Main thread. A list reply is parsed and laid out on a worker into local
// sections and cursors, swapped in on the main queue in one step; the main
// queue never waits for the worker. Requests, blocks and workers hold the page
// weakly: nothing runs after it has gone. The server decides every right,
// count and balance; a refused like is taken back.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/Cells/QVFGSinglePicCell.h"
#include "app/FansGroup/Checkin/QVCheckInCalendarViewController.h"
#include "app/FansGroup/Detail/QVFGFeedDetailController.h"
#include "platform/base/ObserverToken.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

namespace base {
class Object;
}
namespace gfx {
class Image;
}
namespace ui {
class ActivityIndicatorView;
class ViewController;
} // namespace ui
class BaseRequest;
class LoadErrorView;
class QVActorInfoHeaderTabView;
class QVFGEnterInfo;
class QVFGFeedItem;
class QVFGLayout;
class QVFGLayoutGroup;
class QVFGLoadmoreCell;
class QVFGSinglePicItem;
class QVFGSinglePicItemPage;
class QVFGFeedNormalItem;
struct QVActorInfoFeedMergeOutput;
class QVMessageInputView;
class QVPersonalInfoView;
class QVPersonalPageFollowView;
class QVTableView;

class QVPersonalPageViewController : public BaseViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public QVFGCellDelegate,
                                     public QVFGSinglePicCellDelegate,
                                     public QVFGFeedDetailDelegate,
                                     public QVCheckInCalendarDelegate,
                                     public ui::ActionSheetDelegate,
                                     public ui::AlertViewDelegate {
public:
    static constexpr double kBarHeight = 64;
    static constexpr double kTabHeight = 32;
    static constexpr double kFollowBarHeight = 50;
    static constexpr double kHeaderHeight = 226;
    static constexpr double kLiveExtra = 38;
    static constexpr double kRefreshExtra = 60;
    static constexpr std::size_t kCommentLimit = 150;
    static constexpr std::int64_t kCoinsPerLollipop = 100;
    static constexpr const char* kFollowFirstTitle = "需要先关注才可以与其互动";
    static constexpr const char* kRechargeTitle = "剩余星币不足，100星币/棒棒糖";

    // A screen another part of the app provides, made for this page's record
    // (the avatar viewer, the profile screen, the follow and fans lists).
    // Unset, the tap sends its analytics event only.
    using ScreenFactory = std::function<std::shared_ptr<ui::ViewController>(
        QVPersonalPageViewController& page, const std::shared_ptr<QVFGEnterInfo>& info,
        const std::shared_ptr<gfx::Image>& image)>;
    static ScreenFactory& avatarViewerFactory();
    static ScreenFactory& profileScreenFactory();
    static ScreenFactory& attentionListFactory();
    static ScreenFactory& fansListFactory();

    QVPersonalPageViewController();
    ~QVPersonalPageViewController() override;

    // ---- The subject
    const std::shared_ptr<QVFGEnterInfo>& enterInfo() const { return enterInfo_; }
    // A record of another subject than the one shown is ignored.
    void setEnterInfo(std::shared_ptr<QVFGEnterInfo> info);
    const std::shared_ptr<QVFGEnterInfo>& nEnterInfo() const { return nEnterInfo_; }
    bool isOwnPage() const;
    bool isLiveVisitor() const;
    // 258, + 38 for a live visitor.
    double headerInset() const;

    // ---- Life cycle
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- Loading
    void doRefreshWithLoadMore(bool loadMore);
    void doRefreshFeedWithLoadMore(bool loadMore);
    void doRefreshPicWithLoadMore(bool loadMore);
    void requestToReLoadData() override { doRefreshWithLoadMore(false); }
    bool isPictureMode() const { return isPictureMode_; }
    void setIsPictureMode(bool pictureMode);
    // The tab header's tap (true for the picture tab).
    void tabTapped(bool pictureTab);
    bool hasDataInCurrentMode() const;
    void reloadData();
    std::shared_ptr<QVFGLayout> layoutForIndexPath(const ui::IndexPath& indexPath) const;
    void setLoadingState(std::uint64_t state, bool refresh);
    void showError(bool show, std::int64_t code);
    void updateInfoData();
    void loadInfo();
    bool isDownUpdate() const { return isDownUpdate_; }
    void setIsDownUpdate(bool update);
    void startUpdate();
    void stopUpdate();

    // ---- Follow, check-in and live entry
    void toggleFollow();
    void setIsFollowed(bool followed);
    bool isFollowed() const;
    void goCheckListController(std::int64_t type, std::int64_t index);
    void goLive(const std::string& roomId, const std::string& cover);
    void calendarViewDisAppeared() override {}

    // ---- The more menu
    void showMoreMenu();
    void moreDidClickReport();
    void makeBlackList();
    void removeBlackList();

    // ---- Comments and toasts
    void hideInput();
    // Text only, 1.5 s, the given offset; touches pass when `userInteractEnabled`.
    void showTimedHUD(bool animated, const std::string& message, double offset, bool userInteractEnabled);
    using BaseViewController::showTimedHUD;

    // ---- QVFGCellDelegate
    void cellDidClickImage(QVFGCell& cell, const std::shared_ptr<ui::View>& image, std::size_t index) override;
    void cellDidClickLink(QVFGCell& cell, const std::string& link) override;
    void cellDidClickSeeMore(QVFGCell& cell, bool fromSeeAllComments) override;
    void cellDidClickLike(QVFGCell& cell) override;
    void cellDidClickComment(QVFGCell& cell) override;
    void cellDidClickRewards(QVFGCell& cell, std::size_t count, bool isBreak) override;
    void cellDidClickDelete(QVFGCell& cell) override;
    void cellDidClickReport(QVFGCell& cell) override;
    void cellDidClickKickout(QVFGCell& cell) override;
    void cellDidClickRetry(QVFGCell& cell) override;
    void cellDidClickNotice(QVFGCell& cell) override;
    void cellDidClickGoCheckinList(QVFGCell& cell) override;
    // ---- QVFGSinglePicCellDelegate
    void cellDidClickSinglePicItem(const std::shared_ptr<QVFGSinglePicItem>& item) override;
    // ---- QVFGFeedDetailDelegate
    void detailDidChangeItem(const std::shared_ptr<QVFGFeedItem>& item) override;
    void detailDidDeleteItem(const std::shared_ptr<QVFGFeedItem>& item) override;
    void detailDidRetryItem(const std::shared_ptr<QVFGFeedItem>& item) override;
    // ---- Sheets and alerts
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    // The avatar viewer saved a new avatar.
    void setterHeadCover();

    // ---- The table
    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    bool shouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override { hideInput(); }
    void scrollViewWillEndDragging(ui::ScrollView& scrollView, gfx::Point velocity, gfx::Point& target) override;

    // ---- State, for tests
    const std::vector<std::shared_ptr<QVFGLayoutGroup>>& feedLayoutGroups() const { return feedLayoutGroups_; }
    // Whether a list page brought anything to show (else the placeholder).
    bool hasListData() const { return hasListData_; }
    const std::vector<std::shared_ptr<QVFGSinglePicItem>>& picItems() const { return picItems_; }
    const std::vector<std::shared_ptr<QVFGFeedNormalItem>>& fakeItems() const { return fakeItems_; }
    const std::optional<std::string>& notice() const { return notice_; }
    bool noticeHasClosed() const { return noticeHasClosed_; }
    const std::optional<std::string>& lastFeedId() const { return lastFeedId_; }
    std::uint64_t pageNumber() const { return pageNumber_; }
    bool feedItemNoMore() const { return feedItemNoMore_; }
    bool picItemNoMore() const { return picItemNoMore_; }
    const std::shared_ptr<BaseRequest>& request() const { return request_; }
    bool hasDeleteAction() const { return static_cast<bool>(deleteAction_); }
    bool hasKickoutAction() const { return static_cast<bool>(kickoutAction_); }
    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<QVPersonalInfoView>& infoView() const { return infoView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& aiView() const { return aiView_; }
    const std::shared_ptr<ui::View>& backWhiteView() const { return backWhiteView_; }
    const std::shared_ptr<QVActorInfoHeaderTabView>& topTabView() const { return topTabView_; }
    const std::shared_ptr<QVPersonalPageFollowView>& bottomFollowView() const { return bottomFollowView_; }
    const std::shared_ptr<LoadErrorView>& errorView() const { return errorView_; }
    const std::shared_ptr<QVMessageInputView>& inputText() const { return inputText_; }
    const std::shared_ptr<QVFGLoadmoreCell>& picLoadMoreCell() const { return picLoadMoreCell_; }
    const std::shared_ptr<ui::TableViewCell>& picEmptyCell() const { return picEmptyCell_; }
    const std::shared_ptr<ui::ActionSheet>& sheet() const { return sheet_; }
    const std::shared_ptr<ui::AlertView>& alert() const { return alert_; }

    // The section whose main row shows this very post; nothing when none.
    std::optional<std::size_t> sectionOfPost(const std::shared_ptr<QVFGFeedItem>& post) const;

    // A list reply merged off the main thread, swapped in at once.
    void applyListResult(const QVActorInfoFeedMergeOutput& result, bool loadMore);
    void applyPicturePage(bool loadMore, const std::shared_ptr<QVFGSinglePicItemPage>& page);

private:
    std::weak_ptr<QVPersonalPageViewController> weakSelf();
    template <class T>
    std::shared_ptr<T> selfAs() {
        return std::static_pointer_cast<T>(std::static_pointer_cast<QVPersonalPageViewController>(shared_from_this()));
    }
    std::string subjectId() const;
    std::string currentUserId() const;
    bool isLogin() const;
    void buildHeader();
    void makePictureCells();
    void wireHeader();
    void observeNotifications();
    void notificationHandle(bool followed, const base::ObjectPtr& object);
    void listFailed(const base::Error& error);
    void pictureFailed(const base::Error& error);
    double headerHeight() const;
    void pushScreen(const std::shared_ptr<ui::ViewController>& screen);
    void showSheet(std::optional<std::string> destructive, std::vector<std::string> others);
    void rebuildSection(std::size_t section, const std::shared_ptr<QVFGFeedItem>& post, ui::TableViewRowAnimation animation);
    void removeSection(std::size_t section, ui::TableViewRowAnimation animation);
    void scrollLater(double seconds);
    void openDetail(const std::shared_ptr<QVFGFeedItem>& post, bool toComments);
    // Whether the local post may be acted on now; says why not.
    bool localPostReady(const std::shared_ptr<QVFGFeedItem>& post);
    void sendComment(const std::string& typed, const std::shared_ptr<QVFGFeedItem>& post,
                     const std::shared_ptr<base::Object>& comment, std::optional<ui::IndexPath> indexPath);
    void rollBackLike(const std::shared_ptr<QVFGFeedItem>& post, const std::shared_ptr<base::Object>& like,
                      const base::Error& error);
    void pushReport(const std::string& showText, const std::string& postText,
                    std::vector<std::pair<std::string, std::string>> remark);

    std::shared_ptr<QVFGEnterInfo> enterInfo_;
    std::shared_ptr<QVFGEnterInfo> nEnterInfo_;
    bool hasListData_ = false;
    std::uint64_t listGeneration_ = 0;
    std::vector<std::shared_ptr<QVFGLayoutGroup>> feedLayoutGroups_;
    std::vector<std::shared_ptr<QVFGFeedNormalItem>> fakeItems_;
    std::shared_ptr<QVFGFeedItem> lastRealItem_;
    std::optional<std::string> notice_;
    bool noticeHasClosed_ = false;
    std::optional<std::string> lastFeedId_;
    std::uint64_t pageNumber_ = 0;
    bool feedItemNoMore_ = false;
    std::vector<std::shared_ptr<QVFGSinglePicItem>> picItems_;
    bool picItemNoMore_ = false;
    bool isPictureMode_ = false;
    bool isDownUpdate_ = false;
    std::shared_ptr<BaseRequest> request_;
    std::function<void()> deleteAction_;
    std::function<void(double)> kickoutAction_;
    base::ObjectPtr lastCommentItem_;

    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<QVPersonalInfoView> infoView_;
    std::shared_ptr<ui::ActivityIndicatorView> aiView_;
    std::shared_ptr<ui::View> backWhiteView_;
    std::shared_ptr<QVActorInfoHeaderTabView> topTabView_;
    std::shared_ptr<QVPersonalPageFollowView> bottomFollowView_;
    std::shared_ptr<LoadErrorView> errorView_;
    std::shared_ptr<QVMessageInputView> inputText_;
    std::shared_ptr<QVFGLoadmoreCell> picLoadMoreCell_;
    std::shared_ptr<ui::TableViewCell> picEmptyCell_;
    std::shared_ptr<ui::ActionSheet> sheet_;
    std::shared_ptr<ui::AlertView> alert_;
    std::vector<base::ObserverToken> observers_;
};
