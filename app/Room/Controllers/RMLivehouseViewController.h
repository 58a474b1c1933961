#pragma once

// The live-house room (type 3): the player on top, the tab pages (chat,
// audience, vote) below, the anchor's avatar at the seam, and over them the
// gift effects, the pop-up container and the lucky-prize box. Opening sends
// the visit report and asks the room profile; the profile sets the room up,
// connects the chat socket and resolves the stream (one resolution at a
// time: "v2/stream/get", then the video and the sound resolvers). Closing
// stops the player, the socket and the requests; the background closes, the
// foreground opens from scratch, a resign only pauses. A viewer kicked out
// starts nothing again. Messages act only for the open room. Everything on
// the main thread; every asynchronous step checks the room is still open.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LiveHouse/Views/QVActorInfoFeedView.h"
#include "app/LiveHouse/Views/QVHoldOnlineView.h"
#include "app/LiveHouse/Views/QVPlayerView.h"
#include "app/LiveHouse/Views/QVRoomTabContainerView.h"
#include "app/Room/Audience/QVAudienceView.h"
#include "app/Room/Controllers/QVGiftViewManagerDelegate.h"
#include "app/Room/Controllers/QVStarDelegate.h"
#include "app/Room/Guardian/QVPatronusView.h"
#include "app/Room/RedPacket/Hongbao/QVHongbaoController.h"
#include "app/Room/Screens/RMRoomViewController.h"
#include "app/Room/Views/QVLHChatView.h"
#include "app/Room/Views/QVLHMessageController.h"
#include "app/Room/Views/QVSendStarView.h"
#include "app/Room/Vote/VoteMainView.h"
#include "app/UserCards/QVLHArtistsCardsViewController.h"
#include "app/UserCards/QVUserCardsViewController.h"
#include "platform/base/ObserverToken.h"

namespace base {
class Timer;
}
namespace ui {
class AlertView;
class Button;
class ProgressHUD;
}
class BaseRequest;
class LiveStreamObject;
class LuckPresentMessageBoxView;
class QVActivityView;
class QVEffectView;
class QVGiftViewManager;
class QVLHActivityModel;
class QVPopContainerView;
class QVShareView;
class QVStarManager;
class QVPatronusDetailObj;
class QVAudienceAnchorRankShowModel;
class QVCommunityMedalView;
class QVCommunityView;
class QVPopoverView;

class RMLivehouseViewController : public RMRoomViewController,
                                  public QVPlayerViewDelegate,
                                  public QVLHMessageControllerDelegate,
                                  public QVLHChatViewDelegate,
                                  public QVSendStarViewDelegate,
                                  public QVStarDelegate,
                                  public QVGiftViewManagerDelegate,
                                  public QVRoomTabContainerViewDelegate,
                                  public QVHoldOnlineViewProtocol,
                                  public QVHongbaoControllerProtocol,
                                  public QVUserCardsViewControllerDelegate,
                                  public QVLHArtistsCardsViewControllerDelegate,
                                  public QVPatronusViewDelegate,
                                  public QVAudienceViewDelegate,
                                  public VoteMainViewDelegate {
public:
    static constexpr std::uint64_t kTabTypes = 7;
    static constexpr std::uint64_t kShowRoomTabTypes = 27;
    static constexpr double kAvatarFrameSide = 55;
    static constexpr double kAvatarSide = 44;
    static constexpr double kHUDSeconds = 2.0;
    static constexpr double kHUDQueueSeconds = 3.0;
    static constexpr std::int64_t kStarExperience = 25;
    static constexpr std::int64_t kHornPrice = 2000;
    static constexpr const char* kMobileNetworkText = "正在使用移动网络,可能会产生网络流量";
    static constexpr const char* kKickedOutText = "你已被管理员踢出频道";

    RMLivehouseViewController();
    ~RMLivehouseViewController() override;

    // A live house, or (the older screen only) a show room.
    virtual bool isLiveHouse() const { return true; }
    // Told true while a live house shows, false once it goes: the app shell
    // allows landscape meanwhile. Installed at start-up (rooms link no shell).
    static void setFullScreenAllowance(std::function<void(bool allowed)> allowance);

    std::vector<std::string> summaryLines() const override { return {}; }
    void viewDidLoad() override;
    // The clock sits over the dark live picture: light content.
    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::LightContent; }
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override { return interfaceOrientationMask_; }

    // ---- parts (tests look at them)
    const std::shared_ptr<QVRoomTabContainerView>& tabContainerView() const { return tabContainerView_; }
    const std::shared_ptr<QVPlayerView>& playerView() const { return playerView_; }
    const std::shared_ptr<ui::View>& avatarView() const { return avatarView_; }
    const std::shared_ptr<ui::Button>& avatarButton() const { return avatarButton_; }
    const std::shared_ptr<QVEffectView>& effectView() const { return effectView_; }
    const std::shared_ptr<QVPopContainerView>& popContainerView() const { return popContainerView_; }
    const std::shared_ptr<LuckPresentMessageBoxView>& luckPresentMessageBoxView() const { return luckBox_; }
    const std::shared_ptr<QVGiftViewManager>& giftViewManager() const { return giftViewManager_; }
    const std::shared_ptr<QVStarManager>& starManager() const { return starManager_; }
    const std::shared_ptr<QVLHMessageController>& msgController() const { return msgController_; }
    const std::shared_ptr<QVHongbaoController>& hongbaoController() const { return hongbaoController_; }
    const std::shared_ptr<QVHoldOnlineView>& holdOnlineView() const { return holdOnlineView_; }
    const std::shared_ptr<QVActivityView>& activityView() const { return activityView_; }
    const std::shared_ptr<ui::ProgressHUD>& hud() const { return hud_; }
    ui::InterfaceOrientationMask interfaceOrientationMask() const { return interfaceOrientationMask_; }
    bool isKickedOut() const { return isKickedOut_; }
    bool isEnteredRoom() const { return isEnteredRoom_; }
    bool isNetworkAlertDisplayed() const { return isNetworkAlertDisplayed_; }
    const std::string& videoStreamAddress() const { return videoStreamAddress_; }
    const std::optional<std::string>& audioStreamAddress() const { return audioStreamAddress_; }
    std::int64_t cdnId() const { return cdnId_; }
    const std::string& suuid() const { return suuid_; }
    bool isStreamRequestRunning() const { return requestStream_ != nullptr; }
    double starGapDuration() const { return starGapDuration_; }
    std::uint64_t buType() const { return buType_; }

    // ---- leaving (25.101)
    void delayGoBack();
    // Virtual: the push manager calls it on whatever room screen is on top.
    virtual void closeController();
    void goRoom(const std::string& roomId, const std::string& cover);
    void prepareForPush() override;

    // ---- screen services (25.103)
    void toggleFullScreen();
    bool isFullScreen() const;
    void popupMessage(const std::string& text, std::uint64_t presentStyle);
    void popupMessageOffsetY(const std::string& text, double offsetY);
    void dismissHUD();
    void showHUDInQueue(const std::string& text);
    void setTabTitleWithOnlineFansCount(std::int64_t count);
    void updatePlayerView();
    bool currentUserIsRoomAnchor() const;
    std::string anchorID() const;
    std::string presenterUserId() const;
    void dismissPopView();
    void hidePresentView();
    void showProgramRecommend(bool visible);
    void goRecharge();
    void showFeedAtFirstEnterTime();
    void tabContainerDidTapTab(std::uint64_t type) override;

    // ---- stream (25.104)
    void requestAndPlayStream();
    void requestAndPlayStreamFinish();
    void setStreamAddresses(std::string video, std::optional<std::string> audio) {
        videoStreamAddress_ = std::move(video);
        audioStreamAddress_ = std::move(audio);
    }
    void showNetworkAlertAndPlay();
    bool isEnableWIFI() const;
    static std::string resetSuuid();
    void playerViewDidTapButton(std::uint64_t type) override;
    void playerViewDidStartPlay() override;
    void playerViewDidShowFirstFrame() override;
    void playerViewDidStopPlay() override;
    void playerViewDidErrorOnMediaData() override;
    void playerViewDidLoadingStuck() override {}
    void playerViewWillOpenRecommendedRoom() override;
    void report();

    // ---- cards and ranks (25.106)
    void requestToShowUserCard(const std::string& userId) override;
    void showNormalUserCardsWithUserID(const std::string& userId, const std::string& roomId, bool isLogined = true);
    void reportUser(const std::string& userId, const std::string& name, const std::string& text) override;
    void reportCardUser(const std::string& nickname);
    void sendRequestOfAnchorRankWithSuccess(AnchorRankSuccess success, AnchorRankFailed failed) override;
    // The house's anchor rank from a reply's data; null without anchors.
    static std::shared_ptr<QVAudienceAnchorRankShowModel> anchorRankModelWithData(const base::ObjectPtr& data);
    void QVAudienceViewDelegateTapYingButton() override;
    // The audience page's face taps: an anchor of the house's rank opens the
    // artists' cards on him, a contributor or an online user the user card.
    void audienceAnchorRankShowCellDelegateAnchorFaceTapEventWithModel(const std::string& anchorId, std::int64_t index);
    void audienceAnchorRankShowCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr& model, const base::ObjectPtr& item,
                                                                      std::uint64_t index) override;
    void audienceNormalRankShowCellDelegateAnchorFaceTapEventWithModel(const std::string& userId);
    void audienceNormalRankShowCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr& model,
                                                                      const base::ObjectPtr& item) override;
    void audienceOnlineRankCellDelegateAnchorFaceTapEventWithModel(const std::string& userId, bool isLogined);
    void audienceOnlineRankCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr& model,
                                                                  const base::ObjectPtr& item) override;

    // ---- the audience and vote pages (null when the room's tabs have none)
    std::shared_ptr<QVAudienceView> audienceView() const;
    std::shared_ptr<VoteMainView> voteMainView() const;
    // The vote page's errors and recharge screen.
    using BaseViewController::dealWithError;
    void dealWithError(const base::Error& error) override { dealWithError(&error); }
    std::shared_ptr<ui::NavigationController> voteNavigationController() override { return navigationController(); }

    // ---- the cards' answers: each closes the card, then goes on
    void QVUserCardsViewControllerGotoRoomWithArtists(QVUserCardsViewController& card,
                                                      const std::shared_ptr<QVUserCards>& user) override;
    void QVUserIsNotLoginFromUserCardsViewController(QVUserCardsViewController& card) override;
    void QVUserCardsViewControllerErrorOccurred(QVUserCardsViewController& card, const base::Error* error) override;
    void QVUserCardsViewControllerReportUser(QVUserCardsViewController& card, const std::shared_ptr<QVUserCards>& user) override;
    void LHArtistsCardsViewControllerGotoRoomWithArtists(QVLHArtistsCardsViewController& carousel,
                                                         const std::shared_ptr<QVLHArtistsCards>& card) override;
    void LHUserIsNotLoginFromArtistsCardsViewController(QVLHArtistsCardsViewController& carousel) override;
    void LHArtistsCardsViewControllerErrorOccurred(QVLHArtistsCardsViewController& carousel, const base::Error* error) override;
    void LHArtistsCardsViewControllerReportUser(QVLHArtistsCardsViewController& carousel,
                                                const std::shared_ptr<QVLHArtistsCards>& card) override;
    void LHArtistsCardsViewControllerGiftGivingToUser(QVLHArtistsCardsViewController& carousel,
                                                      const std::shared_ptr<QVLHArtistsCards>& card,
                                                      std::int64_t index) override;

    // ---- messages (25.107)
    void messageConrollerDidRecieveNewChatMessage(const Body& body, std::uint64_t type) override;
    void messageConrollerDidRecieveNewDanmukuMessage(const Body& body, std::uint64_t type) override;
    void messageConrollerDidRecieveNewHornMessage(const Body& body, std::uint64_t type) override;
    void messageConrollerDidRecieveSendGiftMessage(const Body& body, std::uint64_t type) override;
    void messageConrollerDidRecieveSendBigGiftMessage(const Body& body, std::uint64_t type) override;
    void messageConrollerDidRecieveSendStarMessage(const Body& body, std::uint64_t type) override;
    void messageConrollerDidRecieveFlashInfoMessage(const Body& body, std::uint64_t type) override;
    void messageConrollerDidRecieveAnchorLevelMessage(const Body& body, std::uint64_t type) override;
    void messageConrollerDidRecieveUserManagerMessage(const Body& body, std::uint64_t type) override;
    void messageConrollerDidRecieveKickoutMessage(const Body& body, std::uint64_t type) override;
    void messageConrollerDidRecieveEnterRoomMessage() override;
    virtual void appDidReceiveSocketEnterRoom();
    // The guardian purchase went through; the new list follows on the socket.
    virtual void patronusPurchased() {}
    void appDidReceiveSocketDisconnected();

    // ---- sending (25.108)
    void requestToSendPresent() override;
    void requestToSendStarWithCount(std::int64_t count, std::function<void()> suc, std::function<void()> fail) override;
    bool respondsTo(GiftOwnerCall call) const override;
    void sendGift(const std::string& giftId, const std::string& giftName, std::int64_t count,
                  const std::string& anchorId, bool isPacket, bool isRedPack, Done suc, Done fail) override;
    void tagSendPresentButton(const std::string& giftId, const std::string& name, std::int64_t count,
                              const std::string& anchorId, std::function<void()> suc, std::function<void()> fail);
    void handleWithoutStar() override;
    void handleWithoutStarInstance();
    bool respondsTo(QVStarDelegate::Call) const override { return true; }
    void onUpdateStarPresentCount(std::int64_t count) override;
    void onFreePresendProgress(double progress, double duration, double gap) override;
    void setStarSendBtnEnabled(bool enabled) override;
    void hideSendStarView();
    void setSendGiftEnabled(bool enabled) override;
    void goRechage() override { tapRechageButton(); }
    void tapRechageButton() { goRecharge(); }
    std::shared_ptr<ui::View> hostView() override;
    bool sendMessage(const std::string& text, bool isHorn) override;
    void judgeLogin() override {}
    bool isLogin() const;
    void goLogin();
    std::optional<bool> shouldInput() override;
    void refreshUserRoleAndRight();
    std::uint64_t roomUserRight() override;
    std::string roomID() override { return RMRoomViewController::roomID(); }

    // ---- follow, share, kick-out, counters (25.109)
    void toggleFollow();
    void share();
    void userDidKickout();
    // Opens the anchor feed panel over the room (not in full screen).
    void userDidTapAvatarButton();
    // The anchor feed panel, made on the first avatar tap.
    const std::shared_ptr<QVActorInfoFeedView>& actorInfoView() const { return actorInfoView_; }
    void setActorInfoView(std::shared_ptr<QVActorInfoFeedView> view) { actorInfoView_ = std::move(view); }
    // The community's task success: a star of the colour's hue grows, holds and fades over the window.
    void playTaskSuccessAnimation(const std::string& hexColour);
    // Which "task_success_star_<hue>" to show for a hue (0...360): the nearest
    // above first (up to 354), then below (not under 13), within 99; none else.
    static std::optional<int> taskSuccessStarHue(int hue, const std::function<bool(int)>& exists);

    // ---- the community tab (a show room of the older screen only)
    // The "社团" page in the tab container; null where the room has none.
    std::shared_ptr<QVCommunityView> communityView() const;
    // Once per installation, a show room points at the community tab for 5 s.
    void showCommunityGuide();
    const std::shared_ptr<QVPopoverView>& communityGuide() const { return communityGuide_; }
    // The medal rank lists the level row opens, made on first use.
    const std::shared_ptr<QVCommunityMedalView>& mealRankView() const { return mealRankView_; }
    void messageConrollerDidRecieveGrabedRedpackMessage(const Body& body, std::uint64_t type) override;

    // ---- guardian and held presence
    struct PatronusProduct {
        std::uint64_t months = 0;
        std::int64_t price = 0;
    };
    void buyPatronus();
    // Loads the prices, then shows the guardian panel in the pop container.
    void presentPatronusView(bool full);
    // Made on the first showing, with the room as its delegate.
    const std::shared_ptr<QVPatronusView>& patronusView() const { return patronusView_; }
    // The panel's commit: 1 buy, 3 extend (after the confirmation), 2 ask for a seat, 4 recharge.
    void buyPatronusWithProduct(const PatronusProduct& product, std::int64_t state);
    void patronusViewBuyPatronusWithProduct(QVPatronusView& view, const std::shared_ptr<QVPatronusProduct>& product,
                                            std::uint64_t state) override;
    void requestToNotify() override;
    void requestToClose() override;
    const std::shared_ptr<ui::AlertView>& tipAlertView() const { return tipAlertView_; }
    bool isPatronusForUID(std::int64_t uid) const;
    // The room's guardians (the information page's list until it lands).
    void setPatronusList(std::vector<std::shared_ptr<QVPatronusDetailObj>> list) { patronus_ = std::move(list); }
    const std::vector<std::shared_ptr<QVPatronusDetailObj>>& patronusList() const { return patronus_; }
    void requestToBuyHoldOnline() override;
    void requestToClosePendView() override;
    // The held presence's and the guardian panel's recharge.
    void requestToRecharge() override { goRecharge(); }

    // ---- activity, lucky box, red packets (25.112 to 25.114)
    void loadActivity();
    void showLuckPrize(const std::string& text);
    std::shared_ptr<ui::View> hongBaoDidPopFromView() override { return view(); }
    gfx::Point hongBaoShouldPopOriginal() override;
    double hongBaoDetailShouldPopHeight() override;
    void willDisplayHongbaoDetail() override;
    void hongBaoStatusChanges(bool enabled) override;
    void hongBaoMiniBtnHidden(bool hidden) override;
    // Set when the anchor panel opens the camera to post; leaving the picker's camera clears it.
    bool isEnterCamer() const { return isEnterCamer_; }
    void setIsEnterCamer(bool entered) { isEnterCamer_ = entered; }
    void changeEnterCamerStatus() { isEnterCamer_ = false; }

protected:
    void onOpenRoom() override;
    void onCloseRoom() override;
    void onDestroyRoom() override;
    void appWillEnterBackground() override;
    void appWillEnterForeground() override;
    void appDidEnterBackground() override;
    void appDidEnterForeground() override;
    void onNetworkChanged(std::int64_t status) override;

    // The room that messages and requests act for.
    std::shared_ptr<RMLivehouseViewController> selfPtr();

private:
    void initViews();
    // The audience and vote pages fill their slots of the tab container.
    static void registerTabPages();
    void attachTabPages();
    // The audience page learns the room and its guardians again.
    void giveRoomToAudience();
    void initComponents();
    void initCommunityActions();
    // The community page for the tab container's type-8 slot, given once.
    static void registerCommunityPage();
    void firstLoaded();
    void openRoomFinished(const std::shared_ptr<RoomObject>& room);
    void observe(const std::string& name, std::function<void(RMLivehouseViewController&, const base::Notification&)> act);
    void appDidChangeUserLoginStatus();
    void requestAndPlayStreamStep1();
    void requestAndPlayStreamStep2();
    void requestAndPlayStreamStep3();
    void resolveStream(const std::string& address, bool video);
    void restartAudioOnly();
    void v2BuyPatronsaintWithProduct(const PatronusProduct& product, std::uint64_t type);
    void presentAlert(const std::shared_ptr<ui::AlertView>& alert);
    void dismissAlerts();
    void pushController(const std::shared_ptr<ui::ViewController>& controller);
    std::string currentUserId() const;

    std::shared_ptr<QVRoomTabContainerView> tabContainerView_;
    std::shared_ptr<QVPlayerView> playerView_;
    std::shared_ptr<ui::View> avatarView_;
    std::shared_ptr<ui::Button> avatarButton_;
    std::shared_ptr<QVEffectView> effectView_;
    std::shared_ptr<QVPopContainerView> popContainerView_;
    std::shared_ptr<QVHoldOnlineView> holdOnlineView_;
    std::shared_ptr<QVActivityView> activityView_;
    std::shared_ptr<LuckPresentMessageBoxView> luckBox_;
    std::shared_ptr<ui::ProgressHUD> hud_;
    std::shared_ptr<base::Timer> hudTimer_;
    std::shared_ptr<QVGiftViewManager> giftViewManager_;
    std::shared_ptr<QVStarManager> starManager_;
    std::shared_ptr<QVLHMessageController> msgController_;
    std::shared_ptr<QVHongbaoController> hongbaoController_;
    std::shared_ptr<QVLHActivityModel> lhActivityModel_;
    std::shared_ptr<QVShareView> umShareView_;
    std::shared_ptr<ui::AlertView> tipAlertView_;
    std::shared_ptr<QVPatronusView> patronusView_;
    std::shared_ptr<QVCommunityMedalView> mealRankView_;
    std::shared_ptr<QVPopoverView> communityGuide_;
    std::vector<base::ObserverToken> observers_;
    ui::InterfaceOrientationMask interfaceOrientationMask_ = 2;
    bool isKickedOut_ = false;
    bool isFirstRequestPlay_ = false;
    bool isNetworkAlertDisplayed_ = false;
    bool isEnteredRoom_ = false;
    bool isEnterCamer_ = false;
    std::shared_ptr<QVActorInfoFeedView> actorInfoView_;
    std::shared_ptr<BaseRequest> actorInfoRequest_;
    std::uint64_t buType_ = 0;
    double starGapDuration_ = 0;
    // Stream resolution.
    std::shared_ptr<LiveStreamObject> streamObject_;
    std::string videoStreamAddress_;
    std::optional<std::string> audioStreamAddress_;
    std::int64_t cdnId_ = 0;
    std::uint64_t startRequestPlayTime_ = 0;
    std::string suuid_;
    std::shared_ptr<BaseRequest> requestStream_;
    std::shared_ptr<BaseRequest> requestLiveHouseProfile_;
    std::shared_ptr<BaseRequest> requestLiveHouseUserRoleAndRight_;
    std::vector<std::shared_ptr<QVPatronusDetailObj>> patronus_;
};
