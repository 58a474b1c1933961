#pragma once

// The overlay of the single-anchor room (show rooms, type 0, and phone
// broadcasts, type 8), a child controller the room lays over its video. From
// the top: the information bar; in show rooms the current activity's image,
// whose tap opens its page; the chat area's slot 52 points above the bottom;
// the bottom toolbar and, while the viewer types, the input toolbar. Named
// slots wait for the features that fill them: the chat area (`RMChatView`),
// the gift panel (`RMGiftView`, filled: the gift button opens it), the type-8
// star button (`RMStarView`), the effect layer, the like layer, the drop
// pop-up and the red-packet host (`RMItemsRedPackHost`); an empty slot shows
// nothing and takes no touch.
//
// The effect slot holds the room's effect layer (gifts and stars), the like
// slot the like layer (hearts), and the drop slot the popup of a collected
// gift drop while it shows; both layers take room messages from setRoom(room)
// to setRoom(nullptr). A like tap shows its heart at once; likes gather in a
// QVTimerCounter and go out every 2 s as one "UserPraise", and a tap that
// collects a waiting gift drop floats its picture and claims it at once;
// a horizontal swipe clears or restores the overlay, a vertical one asks for
// another living room ("v1/room/exchange"); both wait while a red envelope
// shows. The overlay follows the room bus for the online count itself. What
// the room does (leave, share, change room, open a user's page, the anchor's
// controls) it asks of its RMItemsLiveFunctionDelegate, held weakly.
//
// The room gives it the room with setRoom once the profile arrived and
// setRoom(nullptr) when it closes, before it detaches the bus: the likes
// still gathered are sent then, once. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class SwipeGestureRecognizer;
class TapGestureRecognizer;
}
class BaseRequest;
class QVActivityObject;
class QVShareView;
class QVTimerCounter;
class QVWebImageView;
class RMBottomToolbar;
class RMGiftView;
class RMStarView;
class RMItemsLiveFunctionDelegate;
class RMItemsRedPackHost;
class RMItemsSlot;
class RMChatView;
class RMMessage;
class RMRoomInfoBar;
class RMEffectView;
class RMRoomInputToolbar;
class RMSpecialDorpGift;
class RMGiftDropObject;
class RoomObject;
class QVFeedback;

class RMItemsViewController : public ui::ViewController {
public:
    static constexpr double kChatBottomGap = 52;
    // Between the chat area and the input bar while the keyboard is up.
    static constexpr double kChatAboveInputGap = 8;
    static constexpr double kLikeInterval = 2.0;
    static constexpr double kActivityWidth = 94;
    static constexpr double kActivityHeight = 70;
    static constexpr const char* kReportTitle = "举报";
    static constexpr const char* kHonorRollTitle = "排行榜";
    static constexpr const char* kCommunityTitle = "社团";
    static constexpr const char* kAtFormat = "@%@ ";
    static constexpr const char* kGiftConnectionText = "网络问题，请稍后重试";

    // The overlay for a room; `isRecord` makes it the anchor's own. Asks for
    // the room activities at once (show rooms show the current one).
    static std::shared_ptr<RMItemsViewController> initWithRoomType(std::uint64_t roomType, bool isRecord,
                                                                   std::string roomId);
    RMItemsViewController(std::uint64_t roomType, bool isRecord, std::string roomId);
    ~RMItemsViewController() override;

    std::uint64_t roomType() const { return roomType_; }
    bool isRecord() const { return isRecord_; }
    const std::string& roomID() const { return roomID_; }
    const std::shared_ptr<RoomObject>& room() const { return room_; }
    void setRoom(std::shared_ptr<RoomObject> room);

    std::shared_ptr<RMItemsLiveFunctionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RMItemsLiveFunctionDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // ---- the parts, for the room and the features that fill the slots
    const std::shared_ptr<RMRoomInfoBar>& infoBar() const { return infoBar_; }
    const std::shared_ptr<RMBottomToolbar>& bottomToolbar() const { return bottomToolbar_; }
    const std::shared_ptr<RMRoomInputToolbar>& inputToolbar() const { return inputToolbar_; }
    const std::shared_ptr<QVWebImageView>& activityImageView() const { return activityImageView_; }
    const std::shared_ptr<QVActivityObject>& activity() const { return activity_; }
    const std::shared_ptr<RMItemsSlot>& effectSlot() const { return effectSlot_; }
    const std::shared_ptr<RMItemsSlot>& chatSlot() const { return chatSlot_; }
    // The chat area in the chat slot (null before the view loads).
    const std::shared_ptr<RMChatView>& chatView() const { return chatView_; }
    const std::shared_ptr<RMItemsSlot>& likeLayerSlot() const { return likeLayerSlot_; }
    const std::shared_ptr<RMItemsSlot>& giftPanelSlot() const { return giftPanelSlot_; }
    // What fills the gift slot: the adapter of the room's gift panels.
    const std::shared_ptr<RMGiftView>& giftView() const { return giftView_; }
    // What fills a phone room's star slot; null elsewhere.
    const std::shared_ptr<RMStarView>& starView() const { return starView_; }
    // Sends what the star button asks for, or says when the next star comes.
    void sendStars(std::uint64_t count);
    const std::shared_ptr<RMItemsSlot>& dropPopupSlot() const { return dropPopupSlot_; }
    const std::shared_ptr<RMItemsRedPackHost>& redPackHost() const { return redPackHost_; }
    // The room's effect layer (gifts and stars) and the like layer (made on first use).
    const std::shared_ptr<RMEffectView>& effectLayer() const { return effectLayer_; }
    const std::shared_ptr<RMEffectView>& likeLayer();
    // The popup of a collected gift drop (made on first use).
    const std::shared_ptr<RMSpecialDorpGift>& dropPopup();
    void showDropPopup(const std::shared_ptr<RMGiftDropObject>& drop);
    // The red-packet feature puts its own host in (it keeps the button slot).
    void setRedPackHost(std::shared_ptr<RMItemsRedPackHost> host);
    bool isDisplayingRedEnvelope() const;
    // The portrait gift panel is up: swipes on it are the panel's, not the room's.
    bool isGiftPanelOpen() const;

    // ---- actions
    // The anchor's avatar or a name in the chat: the user's card in show
    // rooms and phone broadcasts, the user's page elsewhere.
    void rmUserInfoRespondForSelectedUserWithUid(const std::string& userId);
    // The current user card of a user over the room; closing dismisses it,
    // its homepage and report go onto the room's navigation.
    void presentUserCard(const std::string& userId);
    // The report screen for a user's card.
    void showReportForCardUser(const std::string& nickname);
    // "@Ta" in a chat row: the input toolbar with "@name " appended.
    void atUser(const std::string& userId, const std::string& userName);
    void showInputToolbar();
    void hideInputToolbar();
    // The chat area moves up with the input bar while typing, back when done.
    void placeChatAbove(double barTop, double duration);
    // Sends a chat line or horn; a refusal shows its text. True when sent.
    bool sendChatMessage(const std::string& text, bool horn);
    void tapLike();
    void follow();
    void showMoreMenu();
    // "举报": in a phone broadcast the anchor report (the room's snapshot, the
    // room, the anchor and the reporter); elsewhere the text report.
    void showReport();
    // The honor roll of the bus's room, pushed.
    void showHonorRoll();
    // The "社团" page of a phone broadcast, with the viewer's role in the room.
    void showCommunity();
    // The stored activity of today, in a show room (the activity list's
    // answer calls it).
    void showTodaysActivity();
    void openActivity();
    // The room's share panel (the delegate's default share); `grabHongBao`
    // for the share a red packet asks for.
    std::shared_ptr<QVShareView> presentRoomShare(bool grabHongBao = false);
    // A row for the chat list: handed to chatMessageSink, which the chat
    // area sets when it fills the chat slot (nothing until then).
    void addChatMessage(const std::shared_ptr<RMMessage>& message);
    std::function<void(const std::shared_ptr<RMMessage>&)> chatMessageSink;
    // The report screen for a user's chat line.
    void showReportForUser(const std::string& userId, const std::string& name, const std::string& text);

    // What the swipes do (each nothing while an envelope shows).
    void didSwipeHorizontally();
    void didSwipeVertically();
    bool isScreenCleared() const { return screenCleared_; }

    const std::shared_ptr<QVTimerCounter>& likeCounter() const { return likeCounter_; }
    // The last text HUD shown on the overlay ("" when none).
    const std::string& lastMessage() const { return lastMessage_; }
    void showMessage(const std::string& text);

    // The report screen, given what it shows and what it sends first; made
    // by the app (the feedback screen in report mode).
    using ReportScreenFactory = std::function<std::shared_ptr<ui::ViewController>(const std::string& showText,
                                                                                  const std::string& postText)>;
    static void setReportScreenFactory(ReportScreenFactory factory);
    // A report screen from the factory (none without one).
    static std::shared_ptr<ui::ViewController> makeReportScreen(const std::string& showText, const std::string& postText);
    // The anchor report screen for a report the phone broadcast built; made by the app.
    using AnchorReportScreenFactory = std::function<std::shared_ptr<ui::ViewController>(std::shared_ptr<QVFeedback>)>;
    static void setAnchorReportScreenFactory(AnchorReportScreenFactory factory);
    // The report of this room's anchor, as "举报" builds it (null before the room arrived).
    std::shared_ptr<QVFeedback> makeAnchorReport();

private:
    void buildViews();
    void buildChatView(double width, double height);
    void subscribeRoomMessages();
    void loadActivity();
    void showActivity(const std::shared_ptr<QVActivityObject>& activity);
    void sendGatheredLikes();
    void setScreenCleared(bool cleared);
    void fillGiftSlot();
    void fillStarSlot();
    std::shared_ptr<ui::ViewController> hostController();

    std::uint64_t roomType_ = 0;
    bool isRecord_ = false;
    std::string roomID_;
    std::shared_ptr<RoomObject> room_;
    std::weak_ptr<RMItemsLiveFunctionDelegate> delegate_;
    bool screenCleared_ = false;
    bool exchanging_ = false;
    std::string lastMessage_;

    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<RMRoomInfoBar> infoBar_;
    std::shared_ptr<RMBottomToolbar> bottomToolbar_;
    std::shared_ptr<RMRoomInputToolbar> inputToolbar_;
    std::shared_ptr<QVWebImageView> activityImageView_;
    std::shared_ptr<QVActivityObject> activity_;
    std::shared_ptr<RMItemsSlot> effectSlot_;
    std::shared_ptr<RMItemsSlot> chatSlot_;
    std::shared_ptr<RMChatView> chatView_;
    bool hadRoom_ = false;
    std::shared_ptr<RMItemsSlot> likeLayerSlot_;
    std::shared_ptr<RMItemsSlot> giftPanelSlot_;
    std::shared_ptr<RMGiftView> giftView_;
    std::shared_ptr<RMStarView> starView_;
    std::shared_ptr<RMItemsSlot> dropPopupSlot_;
    std::shared_ptr<RMItemsRedPackHost> redPackHost_;
    std::shared_ptr<RMEffectView> effectLayer_;
    std::shared_ptr<RMEffectView> likeLayer_;
    std::shared_ptr<RMSpecialDorpGift> dropPopup_;
    std::shared_ptr<ui::SwipeGestureRecognizer> horizontalSwipe_;
    std::shared_ptr<ui::SwipeGestureRecognizer> verticalSwipe_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
    std::shared_ptr<QVTimerCounter> likeCounter_;
    std::shared_ptr<BaseRequest> activityRequest_;
    std::shared_ptr<QVShareView> sharePanel_;
};
