#pragma once

// The anchor feed panel that slides up over a room when the viewer taps the
// anchor's avatar. It covers the screen: a dimmed open area keeps the room's
// video visible (16:9 in a live house, 4:3 otherwise) and a table below it
// shows the anchor's data header, the list and picture tab bar, then the
// anchor's fans-wall posts (merged with the viewer's unsent local posts) or
// the picture wall. From the rows the viewer likes, comments, sponsors,
// deletes, reports, kicks out and opens posts and pictures; the panel also
// checks in, posts and follows (the server decides every right).
//
// Main thread only, except the feed merge, which builds a new section list
// on a worker queue that the main queue swaps in. Requests, blocks and timers
// hold the panel weakly and do nothing once it has gone; observers are
// removed with it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BaseUI/LoadErrorViewProtocol.h"
#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/Cells/QVFGSinglePicCell.h"
#include "app/FansGroup/Checkin/QVCheckInCalendarViewController.h"
#include "app/FansGroup/Detail/QVFGFeedDetailController.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerNavController.h"
#include "app/FansGroup/Publish/QVFansGroupPublishViewController.h"
#include "platform/base/ObserverToken.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

namespace base {
struct Error;
}
class BaseRequest;
class BaseViewController;
class LoadErrorView;
class QVActorInfoHeaderTabView;
class QVActorInfoPersonalDataView;
class QVActorInfoSuspendView;
class QVFGCommentItem;
class QVFGEnterInfo;
struct QVActorInfoFeedMergeOutput;
class QVFGFeedItem;
class QVFGFeedNormalItem;
class QVFGLayout;
class QVFGLayoutGroup;
class QVFGLoadmoreCell;
class QVFGSinglePicItem;
class QVFGSinglePicItemPage;
class QVMessageInputView;
class QVReleaseContainerView;
class QVScreenView;
class QVTableView;
class Reachability;
class RoomObject;

class QVActorInfoFeedView : public ui::View,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public QVFGCellDelegate,
                            public QVFGFeedDetailDelegate,
                            public QVFGSinglePicCellDelegate,
                            public QVImagePickerNavControllerDelegate,
                            public QVFGPubishProtocol,
                            public QVCheckInCalendarDelegate,
                            public LoadErrorViewProtocol,
                            public ui::ActionSheetDelegate,
                            public ui::AlertViewDelegate {
public:
    static constexpr double kDataHeaderHeight = 175;
    static constexpr double kTabHeaderHeight = 32;
    static constexpr double kPullToClose = 60;
    static constexpr std::size_t kCommentLimit = 150;
    static constexpr std::int64_t kCoinsPerLollipop = 100;
    static constexpr const char* kFollowFirstTitle = "需要先关注才可以与其互动";
    // The check-in prompt: the same words and one blank.
    static constexpr const char* kCheckinFollowFirstTitle = "需要先关注才可以与其互动 ";
    static constexpr const char* kPostFollowFirstTitle = "需要先关注主播才能发布动态哦";
    static constexpr const char* kRechargeTitle = "剩余星币不足，100星币/棒棒糖";

    // Post kinds of the new-post sheet.
    static constexpr std::uint64_t kPostAlbum = 2;
    static constexpr std::uint64_t kPostShoot = 4;
    static constexpr std::uint64_t kPostMood = 8;

    static std::shared_ptr<QVActorInfoFeedView> create();
    QVActorInfoFeedView();
    ~QVActorInfoFeedView() override;

    // ---- Fed by the room
    bool isLiveHouse() const { return isLiveHouse_; }
    void setIsLiveHouse(bool liveHouse);
    const std::shared_ptr<QVFGEnterInfo>& enterInfo() const { return enterInfo_; }
    void setEnterInfo(std::shared_ptr<QVFGEnterInfo> enterInfo);
    const std::shared_ptr<RoomObject>& liveHouseObject() const { return liveHouseObject_; }
    void setLiveHouseObject(std::shared_ptr<RoomObject> room);
    void show();
    void hide();
    bool isShow() const { return isShow_; }

    // ---- Modes
    bool isPictureMode() const { return isPictureMode_; }
    void setIsPictureMode(bool pictureMode);
    bool isPictureModeNew() const;
    void setIsPictureModeNew(bool isNew);

    // ---- Geometry
    double topEmptyInset() const;
    double topTableInset() const { return topEmptyInset() + kDataHeaderHeight + kTabHeaderHeight; }
    // A tap on the open area at a point of the panel (closes above the header).
    void tapTopArea(gfx::Point point);

    // ---- Loading
    void doRefreshWithLoadMore(bool loadMore);
    void doRefreshFeedWithLoadMore(bool loadMore);
    void doRefreshPicWithLoadMore(bool loadMore);
    // A feed reply handed over from memory (benchmarks): merged on this
    // thread with the given local posts (a first page) and shown.
    void showFeedReply(const base::ObjectPtr& reply, bool loadMore,
                       std::vector<std::shared_ptr<QVFGFeedNormalItem>> localPosts);
    bool hasDataInCurrentMode() const;
    void cancelRequest();
    void reloadData();
    void showError(bool show, std::int64_t code);
    void hideInput();
    bool isNetworkAvaliable() const;
    // Replaces the reachability answer (tests): true reachable, false not.
    void setNetworkAvailableForTesting(std::optional<bool> available) { networkOverride_ = available; }

    // ---- Check-in, posting and follow
    void doCheckIn();
    void doPost();
    void goPost(std::uint64_t type);
    void showPostView();
    void goCheckListController(std::int64_t type, std::optional<std::int64_t> index);
    void toggleFollow();
    void setIsFollowed(bool followed);

    // Called before the camera opens for a post (the room notes it).
    std::function<void()> willOpenCamera;

    // ---- Publish hooks
    std::size_t getCheckinRankIndex() const;
    void requestToAddMood(const std::shared_ptr<QVFGFeedItem>& mood) override;
    gfx::Rect publishImagesAnimationWillBegin(const std::shared_ptr<QVFGFeedItem>& post) override;
    void publishAnimationDidEnd() override;

    // ---- The panel's short notice (1.5 s, optional touch pass-through).
    void showTimedHUD(bool animated, const std::string& message, double offset, bool userInteractEnabled = false);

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
    // ---- Picker and camera
    void imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& picker,
                                                    const std::shared_ptr<gfx::Image>& image) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    void imagePickerControllerDidFinishPickingFormCamera(QVImagePickerNavController& controller,
                                                         const std::shared_ptr<gfx::Image>& photo) override;
    void imagePickerNavControllerDidFinishPickingWithAssetsArray(
        QVImagePickerNavController& controller, const std::vector<std::shared_ptr<QVALAsset>>& assets) override;
    void imagePickerNavControllerDidCancel(QVImagePickerNavController& controller) override;
    // ---- Sheets, alerts, error view, calendar
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void requestToReLoadData() override { doRefreshWithLoadMore(false); }
    void calendarViewDisAppeared() override {}

    // ---- The table
    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    bool shouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override { hideInput(); }
    void scrollViewWillEndDragging(ui::ScrollView& scrollView, gfx::Point velocity, gfx::Point& target) override;

    // ---- State and views, for the room and tests
    const std::vector<std::shared_ptr<QVFGLayoutGroup>>& feedLayoutGroups() const { return feedLayoutGroups_; }
    std::shared_ptr<QVFGLayout> layoutForIndexPath(const ui::IndexPath& path) const;
    const std::vector<std::shared_ptr<QVFGSinglePicItem>>& picItems() const { return picItems_; }
    bool picItemNoMore() const { return picItemNoMore_; }
    bool feedItemNoMore() const { return feedItemNoMore_; }
    std::uint64_t pageNumber() const { return pageNumber_; }
    const std::optional<std::string>& lastFeedId() const { return lastFeedId_; }
    const std::vector<std::shared_ptr<QVFGFeedNormalItem>>& fakeItems() const { return fakeItems_; }
    const std::shared_ptr<BaseRequest>& request() const { return request_; }
    bool feedIsInRequest() const { return feedIsInRequest_; }
    bool noticeHasClosed() const { return noticeHasClosed_; }
    bool hasDeleteAction() const { return static_cast<bool>(deleteAction_); }
    bool hasKickoutAction() const { return static_cast<bool>(kickoutAction_); }
    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& backBlackView() const { return backBlackView_; }
    const std::shared_ptr<ui::View>& backWhiteView() const { return backWhiteView_; }
    const std::shared_ptr<ui::View>& topTouchView() const { return topTouchView_; }
    const std::shared_ptr<QVActorInfoPersonalDataView>& topDataView() const { return topDataView_; }
    const std::shared_ptr<QVActorInfoHeaderTabView>& topTabView() const { return topTabView_; }
    const std::shared_ptr<QVActorInfoSuspendView>& suspendView() const { return suspendView_; }
    const std::shared_ptr<LoadErrorView>& errorView() const { return errorView_; }
    const std::shared_ptr<QVMessageInputView>& inputText() const { return inputText_; }
    const std::shared_ptr<QVFGLoadmoreCell>& picLoadMoreCell();
    const std::shared_ptr<QVScreenView>& bgScreenView() const { return bgScreenView_; }
    const std::shared_ptr<QVReleaseContainerView>& releaseContainerView() const { return releaseContainerView_; }
    const std::shared_ptr<QVImagePickerNavController>& imagePicker() const { return imagePicker_; }
    // The panel's owning screen (a base screen), or null.
    std::shared_ptr<BaseViewController> baseVC() const;

    // The process-wide last display mode (tests reset it).
    static void resetLastModeForTesting();

private:
    void build();
    void addNotification();
    std::weak_ptr<QVActorInfoFeedView> weakSelf();
    std::shared_ptr<QVActorInfoFeedView> self();
    void applyMerge(std::uint64_t generation, QVActorInfoFeedMergeOutput out);
    void picturePageArrived(bool loadMore, const std::shared_ptr<QVFGSinglePicItemPage>& page);
    void picturePageFailed(const base::Error& error);
    void setLoadingState(std::uint64_t state);

    // Helpers of the actions.
    bool isLogin() const;
    bool isNotFans() const;
    std::string currentUserId() const;
    void screenToast(const std::string& message, double seconds);
    void viewToast(const std::string& message);
    void spinner();
    void removeSpinner();
    void dealWithError(const base::Error& error);
    void pushController(const std::shared_ptr<ui::ViewController>& controller);
    void presentInNavigation(const std::shared_ptr<ui::ViewController>& controller);
    bool pendingPostBlocks(const std::shared_ptr<QVFGFeedItem>& post);
    // The section that shows the post (its main row), if any.
    std::optional<std::size_t> sectionOfPost(const QVFGFeedItem& post) const;
    bool sectionShowsPost(std::size_t section, const QVFGFeedItem& post) const;
    void rebuildSection(std::size_t section, const std::shared_ptr<QVFGFeedItem>& post, ui::TableViewRowAnimation animation);
    void removeSection(std::size_t section, ui::TableViewRowAnimation animation);
    void layoutHeadersLater(double seconds);
    void sendComment(const std::string& text, std::weak_ptr<QVFGFeedItem> post,
                     std::weak_ptr<base::Object> target, std::optional<std::size_t> section);
    void followFromPrompt(bool resendComment);
    void openDetail(const std::shared_ptr<QVFGFeedItem>& item, bool moveToTab, bool withDelegate);
    void deleteComment(const std::shared_ptr<QVFGCommentItem>& comment, const std::shared_ptr<QVFGFeedItem>& post,
                       std::optional<std::size_t> section);
    void deletePost(const std::shared_ptr<QVFGFeedItem>& post, std::optional<std::size_t> section, bool local);
    void kickout(const std::string& userId, double seconds);
    void composerWith(std::vector<std::shared_ptr<QVALAsset>> assets);

    bool isLiveHouse_ = false;
    bool isShow_ = false;
    bool firstLoaded_ = false;
    bool isPictureMode_ = false;
    bool feedItemNoMore_ = false;
    bool feedIsInRequest_ = false;
    bool picItemNoMore_ = false;
    bool picIsInRequest_ = false;
    bool noticeHasClosed_ = false;
    std::uint64_t pageNumber_ = 0;
    // Counts feed loads so a merge that a later load overtook is dropped.
    std::uint64_t feedGeneration_ = 0;
    std::optional<std::string> lastFeedId_;
    std::optional<std::string> notice_;
    std::optional<bool> networkOverride_;
    std::shared_ptr<QVFGFeedItem> lastRealItem_;
    std::vector<std::shared_ptr<QVFGFeedNormalItem>> fakeItems_;
    std::vector<std::shared_ptr<QVFGLayoutGroup>> feedLayoutGroups_;
    std::vector<std::shared_ptr<QVFGSinglePicItem>> picItems_;
    std::shared_ptr<QVFGEnterInfo> enterInfo_;
    std::shared_ptr<RoomObject> liveHouseObject_;
    std::shared_ptr<BaseRequest> request_;
    std::function<void()> deleteAction_;
    std::function<void(double)> kickoutAction_;
    std::shared_ptr<base::Object> lastCommentItem_;
    std::vector<base::ObserverToken> observers_;

    std::shared_ptr<ui::View> backBlackView_;
    std::shared_ptr<ui::View> backWhiteView_;
    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<ui::View> topTouchView_;
    std::shared_ptr<QVActorInfoPersonalDataView> topDataView_;
    std::shared_ptr<QVActorInfoHeaderTabView> topTabView_;
    std::shared_ptr<QVActorInfoSuspendView> suspendView_;
    std::shared_ptr<QVReleaseContainerView> releaseContainerView_;
    std::shared_ptr<QVScreenView> bgScreenView_;
    std::shared_ptr<LoadErrorView> errorView_;
    std::shared_ptr<QVMessageInputView> inputText_;
    std::shared_ptr<Reachability> reachability_;
    std::shared_ptr<QVFGLoadmoreCell> picLoadMoreCell_;
    std::shared_ptr<QVFGSinglePicEmptyCell> picEmptyCell_;
    std::shared_ptr<QVImagePickerNavController> imagePicker_;
};
