#pragma once

// The older fans-group wall of one anchor: a stretchable header over one
// list of the group's notice, the viewer's check-in row, a retry row per
// failed queued post, the posts with their comments and toolbars, and a
// load-more row. From it the viewer checks in, follows, likes, comments,
// deletes, reports, kicks users out, opens posts and the anchor's room, and
// starts new posts. Pages are merged with the viewer's queued posts on a
// worker into a new list that the main queue swaps in (QVFGWallList).
// Main thread only. Requests, timers and blocks hold the screen weakly; a
// reply after the screen has gone does nothing. The server decides every
// right: the rights bits only choose what the menus offer.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/Checkin/QVCheckInCalendarViewController.h"
#include "app/FansGroup/Detail/QVFGFeedDetailController.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerNavController.h"
#include "app/FansGroup/Publish/QVFansGroupPublishViewController.h"
#include "app/FansGroup/Wall/QVFGWallList.h"
#include "platform/base/Notification.h"
#include "platform/base/ObserverToken.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
class ImageView;
class TapGestureRecognizer;
} // namespace ui
class BaseRequest;
class QVFGEnterInfo;
class QVFGFeedItem;
class QVFGFeedListInfoView;
class QVFGFeedListPostView;
class QVFGFeedListTopView;
class QVFGLayout;
class QVFGPromptInfo;
class QVFGPromptView;
class QVMessageInputView;
class QVTableView;

class QVFGFeedListController : public BaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::ActionSheetDelegate,
                               public ui::AlertViewDelegate,
                               public QVImagePickerNavControllerDelegate,
                               public QVFGCellDelegate,
                               public QVFGFeedDetailDelegate,
                               public QVFGPubishProtocol,
                               public QVCheckInCalendarDelegate,
                               public ui::GestureRecognizerDelegate {
    QV_CLASS(QVFGFeedListController, BaseViewController)
public:
    static constexpr double kRefreshDistance = 80;
    static constexpr double kLoadMoreDistance = 30;
    static constexpr std::size_t kCommentLimit = 150;
    static constexpr std::size_t kListComments = 3;
    static constexpr double kHeaderHeight = 260;
    static constexpr double kHeaderSmallest = 64;
    static constexpr double kInfoBottom = -190;
    static constexpr const char* kFollowCommentTitle = "需要先关注才可以与其互动";
    static constexpr const char* kFollowCheckinTitle = "需要先关注才可以与其互动 ";

    // Builds the views (the screen's init); set `enterInfo` before the view loads.
    static std::shared_ptr<QVFGFeedListController> create();
    QVFGFeedListController();
    ~QVFGFeedListController() override;

    std::shared_ptr<QVFGEnterInfo> enterInfo;

    // ---- Life cycle
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void goBack() override;

    // ---- Loading and the list
    void doRefreshWithLoadMore(bool loadMore);
    // A first page as its reply hands it over (fed from memory), merged with
    // the given local posts instead of the queue's.
    void showPage(const base::ObjectPtr& reply, QVFGWallList::LocalPosts localPosts) {
        pageArrived(true, reply, std::move(localPosts));
    }
    void setUIRefresh(bool refresh);
    std::shared_ptr<QVFGLayout> layoutForIndexPath(const ui::IndexPath& path) const;
    long getCheckinRankIndex() const { return QVFGWallList::getCheckinRankIndex(layoutGroups_); }
    long getFirstInsertIndex() const { return QVFGWallList::getFirstInsertIndex(layoutGroups_); }
    bool isNotFans() const;
    // The scroll handler's header and load-more effects, for the given table.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // ---- Header, theme, strip, post button and guide
    void displayTop();
    void displayInfo();
    void displayTheme();
    void displayPostBtn();
    void doLoadPrompt();
    void displayPrompt(const std::shared_ptr<QVFGPromptInfo>& info);
    // A tip popped from the avatar, gone after 3 s.
    void showTip(const std::string& text);

    // ---- Actions
    void hideInput();
    void tapBackground() { hideInput(); }
    void doBecomeFans();
    void goRoom();
    void showPost();
    void goPost(std::uint64_t type);
    void goCheckListController(std::int64_t type, std::int64_t index);
    void reloadRolesWithFansChanged();

    // ---- QVFGCellDelegate
    void cellDidClickImage(QVFGCell& cell, const std::shared_ptr<ui::View>& image, std::size_t index) override;
    void cellDidClickLink(QVFGCell& cell, const std::string& link) override;
    void cellDidClickSeeMore(QVFGCell& cell, bool fromSeeAllComments) override;
    void cellDidClickLike(QVFGCell& cell) override;
    void cellDidClickComment(QVFGCell& cell) override;
    void cellDidClickCheckin(QVFGCell& cell) override;
    void cellDidClickDelete(QVFGCell& cell) override;
    void cellDidClickReport(QVFGCell& cell) override;
    void cellDidClickKickout(QVFGCell& cell) override;
    void cellDidClickRetry(QVFGCell& cell) override;
    void cellDidClickNotice(QVFGCell& cell) override;
    void cellDidClickGoCheckinList(QVFGCell& cell) override;

    // ---- The detail screen
    void detailDidChangeItem(const std::shared_ptr<QVFGFeedItem>& item) override;
    void detailDidDeleteItem(const std::shared_ptr<QVFGFeedItem>& item) override;
    void detailDidRetryItem(const std::shared_ptr<QVFGFeedItem>& item) override;

    // ---- Sheets and alerts (by the tapped button's title)
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // ---- Picker, camera, publish hooks and the calendar
    void imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& picker,
                                                    const std::shared_ptr<gfx::Image>& image) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    void imagePickerControllerDidFinishPickingFormCamera(QVImagePickerNavController& picker,
                                                         const std::shared_ptr<gfx::Image>& image) override;
    void imagePickerNavControllerDidFinishPickingWithAssetsArray(
        QVImagePickerNavController& picker, const std::vector<std::shared_ptr<QVALAsset>>& assets) override;
    void imagePickerNavControllerDidCancel(QVImagePickerNavController& picker) override;
    void requestToAddMood(const std::shared_ptr<QVFGFeedItem>& item) override;
    gfx::Rect publishImagesAnimationWillBegin(const std::shared_ptr<QVFGFeedItem>& item) override;
    void publishAnimationDidEnd() override;
    void calendarViewDisAppeared() override;

    // The background tap closes the input; touches on a row are the row's
    // (its long-press menu, its buttons), which close the input themselves.
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

    // ---- The table
    int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(layoutGroups_.size()); }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    bool shouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    void scrollViewWillBeginDragging(ui::ScrollView&) override { hideInput(); }
    void scrollViewDidScrollToTop(ui::ScrollView&) override { hideInput(); }
    bool scrollViewShouldScrollToTop(ui::ScrollView&) override { return true; }
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;

    // ---- State, for tests and hosts
    const QVFGWallList::Groups& layoutGroups() const { return layoutGroups_; }
    const QVFGWallList::LocalPosts& fakeItems() const { return fakeItems_; }
    const std::shared_ptr<BaseRequest>& request() const { return request_; }
    const std::shared_ptr<BaseRequest>& roleAndRightRequest() const { return roleAndRightRequest_; }
    bool hasNext() const { return hasNext_; }
    std::uint64_t pageNumber() const { return pageNumber_; }
    bool noticeHasClosed() const { return noticeHasClosed_; }
    bool hasDeleteAction() const { return static_cast<bool>(deleteAction_); }
    bool hasKickoutAction() const { return static_cast<bool>(kickoutAction_); }
    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<QVFGFeedListTopView>& topView() const { return topView_; }
    const std::shared_ptr<QVFGFeedListInfoView>& infoView() const { return infoView_; }
    const std::shared_ptr<ui::ImageView>& themeView() const { return themeView_; }
    const std::shared_ptr<QVFGFeedListPostView>& postView() const { return postView_; }
    const std::shared_ptr<ui::Button>& postButton() const { return postButton_; }
    const std::shared_ptr<QVFGPromptView>& promptView() const { return promptView_; }
    const std::shared_ptr<QVMessageInputView>& inputText() const { return inputText_; }
    const std::shared_ptr<QVImagePickerNavController>& imagePicker() const { return imagePicker_; }
    const std::shared_ptr<QVFansGroupPublishViewController>& fgVC() const { return fgVC_; }

private:
    void build();
    std::shared_ptr<QVFGFeedListController> self();
    bool networkUp() const { return isNetworkAvaliable(); }
    void pageArrived(bool refresh, const base::ObjectPtr& reply,
                     std::optional<QVFGWallList::LocalPosts> localPosts = std::nullopt);
    void swapIn(QVFGWallList::MergeResult result);
    void runScrollHandlerAfter(double seconds);
    void setHeartAlpha(bool animated);
    void receiveFansChange(const base::Notification& notification, bool becameFan);
    // The section whose first row shows `item` (and has the type, when given).
    std::optional<std::size_t> sectionOf(const base::ObjectPtr& item, std::uint64_t type = 0) const;
    std::shared_ptr<QVFGLayoutGroup> rebuiltGroup(const std::shared_ptr<QVFGFeedItem>& post) const;
    void replaceGroup(std::size_t section, const std::shared_ptr<QVFGLayoutGroup>& group, ui::TableViewRowAnimation animation);
    void removeSection(std::size_t section, ui::TableViewRowAnimation animation);
    // A queued photo post: refreshes its id and status; false (with the
    // notice) when it is still on its way.
    bool localPostSent(const std::shared_ptr<QVFGFeedItem>& post);
    void rollBackLike(const std::shared_ptr<QVFGFeedItem>& post, const std::shared_ptr<base::Object>& like,
                      const base::Error& error);
    void sendComment(const std::string& typed, const std::weak_ptr<QVFGFeedItem>& post,
                     const std::weak_ptr<base::Object>& replied);
    void showSheet(std::optional<std::string> destructive, std::vector<std::string> others);
    void showFollowPrompt(const char* title);
    void follow(std::function<void()> done);
    void checkedIn(const base::ObjectPtr& reply);
    void guideCheckin();
    void closePrompt(bool thenRefresh);
    void presentComposer(std::vector<std::shared_ptr<QVALAsset>> assets, bool keep);

    QVFGWallList::Groups layoutGroups_;
    QVFGWallList::LocalPosts fakeItems_;
    std::shared_ptr<QVFGFeedItem> lastRealItem_;
    std::shared_ptr<base::String> notice_;
    std::shared_ptr<base::String> lastFeedId_;
    std::shared_ptr<BaseRequest> request_;
    std::shared_ptr<BaseRequest> roleAndRightRequest_;
    std::uint64_t pageNumber_ = 0;
    bool hasNext_ = false;
    bool noticeHasClosed_ = false;
    // Counts page requests so that a reply of a cancelled one is dropped.
    std::uint64_t pageGeneration_ = 0;
    std::function<void()> deleteAction_;
    std::function<void(double)> kickoutAction_;
    base::ObjectPtr lastCommentItem_;
    double themeToTop_ = 0;
    // The role before a follow notification changed it, until the server answers.
    std::optional<std::uint64_t> roleBeforeFollowChange_;

    std::shared_ptr<QVFGFeedListTopView> topView_;
    std::shared_ptr<ui::ImageView> themeView_;
    std::shared_ptr<QVFGFeedListPostView> postView_;
    std::shared_ptr<QVFGFeedListInfoView> infoView_;
    std::shared_ptr<ui::Button> postButton_;
    std::shared_ptr<QVFGPromptView> promptView_;
    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<QVMessageInputView> inputText_;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
    std::shared_ptr<QVImagePickerNavController> imagePicker_;
    std::shared_ptr<QVFansGroupPublishViewController> fgVC_;
    std::shared_ptr<ui::ActionSheet> sheet_;
    std::shared_ptr<ui::AlertView> alert_;
    std::vector<base::ObserverToken> observers_;
};
